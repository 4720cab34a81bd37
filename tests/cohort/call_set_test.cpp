/*
 * Checks that both calls file formats, headerless results lines and the calls table with a header,
 * are read into the same Call fields and can be written out again. ReadCallSet tells the format
 * from the content, since both kinds are read here under the name calls.txt. CallSetText writes
 * chosen calls as a file of the set's format, while CallLine builds one line from the fields of a
 * call.
 */
#include "cohort/call_set.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cohort_test_calls.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

using testing::ResultsLine;
using testing::TableLine;

TEST(CallSet, ReadsResultsFileAndWritesItBackUnchanged) {
    testing::TempFile file("calls.txt");
    const std::string text = ResultsLine("s1", "chr3", 10, 19, 1, "12.5") + "\n" +
                             ResultsLine("s2", "X", 4, 6, 2);
    const CallSet set = ReadCallSet(file.write(text));
    ASSERT_EQ(set.format, CallFormat::kResults);
    ASSERT_EQ(set.calls.size(), 2u);
    const Call& a = set.calls[0];
    EXPECT_EQ(a.sample, "s1");
    EXPECT_EQ(a.chr, 3);
    EXPECT_EQ(a.chrLabel, "chr3");
    EXPECT_EQ(a.start, 10000);
    EXPECT_EQ(a.end, 19000);
    EXPECT_EQ(a.markers, 10);
    EXPECT_EQ(a.copies, 1);
    EXPECT_DOUBLE_EQ(a.score, 12.5);
    // A results line has no qual field, which leaves NaN. NaN is unequal to itself, so isnan is
    // needed rather than an equality check.
    EXPECT_TRUE(std::isnan(a.qual));
    EXPECT_EQ(set.calls[1].chr, kChromosomeX);
    EXPECT_EQ(set.calls[1].line, 3);
    EXPECT_EQ(CallSetText(set, {&set.calls[0], &set.calls[1]}),
              ResultsLine("s1", "chr3", 10, 19, 1, "12.5") + ResultsLine("s2", "X", 4, 6, 2));
    // A call rebuilt from its fields is the line it was read from.
    EXPECT_EQ(CallLine(set, a) + "\n", ResultsLine("s1", "chr3", 10, 19, 1, "12.5"));
}

TEST(CallSet, ReadsCallsTableByItsHeaderWithColumnsInAnyOrder) {
    testing::TempFile file("calls.tsv");
    const std::string text =
        "sample\tnote\tchr\tstart\tend\tmarkers\tfirst_marker\tlast_marker\ttype\tcn\tscore\t"
        "qc\tp\tqual\n"
        "s1\tx\t7\t100\t900\t5\ta\tb\tdel\t1\t4.5\tfail\tNA\t17\n";
    const CallSet set = ReadCallSet(file.write(text));
    ASSERT_EQ(set.format, CallFormat::kCallsTable);
    ASSERT_EQ(set.calls.size(), 1u);
    const Call& c = set.calls[0];
    EXPECT_EQ(c.chr, 7);
    EXPECT_EQ(c.length(), 801);
    EXPECT_EQ(c.copies, 1);
    EXPECT_EQ(c.qc, "fail");
    EXPECT_TRUE(std::isnan(c.p));
    EXPECT_DOUBLE_EQ(c.qual, 17.0);
    // The unknown note column keeps its x here, whereas the line rebuilt from fields below has no
    // value for it.
    EXPECT_EQ(CallSetText(set, {&c}), text);
    // A column that is no call field is written "." in a line the tools make.
    EXPECT_EQ(CallLine(set, c), "s1\t.\t7\t100\t900\t5\ta\tb\tdel\t1\t4.5\tfail\tNA\t17");
    // With no calls chosen, a calls table is still its header line, so the output can be read as a
    // table.
    EXPECT_EQ(CallSetText(set, {}), text.substr(0, text.find('\n') + 1));
}

TEST(CallSet, RefusesMalformedFilesNamingFileAndLine) {
    const std::string header = testing::kCallsTableHeader;
    const std::string row = TableLine("s1", "1", 1, 5, 1);
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"sample\tchr\tstart\n", "calls.txt:1: the calls table's header has no column end"},
        {header + "s1\t1\t5\n",
         "calls.txt:2: expected 13 tab-separated fields as the header, found 3"},
        {header + "\n" + TableLine("s1", "chrM", 1, 5, 1),
         "calls.txt:3: column chr: expected a chromosome"},
        {header + TableLine("s1", "1", 5, 1, 1),
         "calls.txt:2: column end: expected an integer >= 1 (and end >= start)"},
        {header + row.substr(0, row.find("\t9\t")) + "\tx\t0.001\t30\tpass\n",
         "column score: expected a number"},
        {ResultsLine("s1", "1", 5, 9, 1) + "s1\t1\t5\n",
         "calls.txt:2: expected 14 tab-separated fields"},
    };
    for (const auto& c : cases) {
        testing::TempFile file("calls.txt");
        try {
            ReadCallSet(file.write(c.text));
            ADD_FAILURE() << c.text;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace arraycnv
