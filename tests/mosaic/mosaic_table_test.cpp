/*
 * Checks the mosaic event table in both directions: the exact text written for given events, and
 * what the reader makes of that text, of a table one column short and of malformed ones. Expected
 * values are those of the printed text, because writing rounds the figures. An unknown false-call
 * rate is NA in the file and negative in memory.
 */
#include <gtest/gtest.h>

#include "mosaic/mosaic_table.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

TEST(MosaicTable, RowsReadBackAsWritten) {
    MosaicEvent e;
    e.chr = "chr20";
    e.arm = "q";
    e.start = 31000000;
    e.end = 62000000;
    e.markers = 5000;
    e.hetMarkers = 1600;
    e.type = MosaicType::Loss;
    // Written with three decimals, so it reads back as 0.234; the other figures are rounded too,
    // such as -0.10049 to -0.1005.
    e.cellFraction = 0.2345;
    e.bdev = 0.06623;
    e.lrrShift = -0.10049;
    e.lod = 123.456;
    MosaicEvent calibrated = e;
    calibrated.falseCallRate = 1.23456e-7;
    std::string text = MosaicTableHeader();
    AppendMosaicRows(text, "S1", {e, calibrated});
    EXPECT_EQ(
        text.substr(MosaicTableHeader().size()),
        "S1\tchr20\tq\t31000000\t62000000\t5000\t1600\tloss\t0.234\t0.0662\t-0.1005\t123.46\tNA\n"
        "S1\tchr20\tq\t31000000\t62000000\t5000\t1600\tloss\t0.234\t0.0662\t-0.1005\t123.46\t"
        "1.23e-07\n");
    testing::TempFile file("m.tsv");
    const std::vector<MosaicTableRow> rows = ReadMosaicTable(file.write(text));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].sample, "S1");
    EXPECT_EQ(rows[0].event.type, MosaicType::Loss);
    EXPECT_EQ(rows[0].event.end, 62000000);
    EXPECT_DOUBLE_EQ(rows[0].event.cellFraction, 0.234);
    EXPECT_LT(rows[0].event.falseCallRate, 0.0);
    EXPECT_DOUBLE_EQ(rows[1].event.falseCallRate, 1.23e-7);
}

// Tables written before the false-call rate column still read, the rate unknown.
TEST(MosaicTable, TablesWithoutTheRateColumnRead) {
    const std::string header = MosaicTableHeader();
    // The cut at the tab also drops the header's line end, so one is put back. The row has 12
    // fields to match; under the full header that count is refused, as the third bad case below
    // shows.
    const std::string old = header.substr(0, header.find("\tfalse_call_rate")) + "\n" +
                            "S\t1\tp\t1\t2\t3\t4\tgain\t0.1\t0.1\t0.1\t9\n";
    testing::TempFile file("m.tsv");
    const std::vector<MosaicTableRow> rows = ReadMosaicTable(file.write(old));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].event.type, MosaicType::Gain);
    EXPECT_LT(rows[0].event.falseCallRate, 0.0);
}

TEST(MosaicTable, BadFilesNameTheLine) {
    const std::string header = MosaicTableHeader();
    const std::pair<std::string, std::string> cases[] = {
        {"", "is empty"},
        {"sample\tchr\n", ":1: expected the header"},
        {header + "S\t1\tp\t1\t2\t3\t4\tloss\t0.1\t0.1\t0.1\t1\n", ":2: expected 13"},
        {header + "S\t1\tp\t1\tx\t3\t4\tloss\t0.1\t0.1\t0.1\t1\tNA\n", ":2: a position"},
        {header + "S\t1\tp\t1\t2\t3\t4\tdup\t0.1\t0.1\t0.1\t1\tNA\n", ":2: unknown type 'dup'"},
        {header + "S\t1\tp\t1\t2\t3\t4\tloss\t0.1\t0.1\t0.1\t1\t-1\n", ":2: false_call_rate"},
    };
    testing::TempFile file("m.tsv");
    for (const auto& [text, message] : cases) {
        try {
            ReadMosaicTable(file.write(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace arraycnv
