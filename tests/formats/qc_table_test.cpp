#include "formats/qc_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

using testing::TempFile;

// What the caller writes comes back field by field, the row with the line it was on; a
// blank line (as a hand edit leaves) and CRLF line ends change nothing.
TEST(QcTableReader, ReadsBackWhatTheWriterWrote) {
    QcRow row;
    row.sample = "S1";
    row.quality = Vector<float>(2, 0.0f);
    row.quality[1] = 0.25f;
    row.called = true;
    row.signal = {0.2, 0.001, 0.3};
    row.read = {0.01, 0.02, 40};
    const std::string line = QcLine(row, QcLimits{});
    const TempFile file("qc.tsv");
    for (const std::string& text : {QcHeader() + line, QcHeader() + " \t\r\n" + line + "\r\n"}) {
        const QcTableText table = ReadQcTable(file.write(text));
        ASSERT_EQ(table.rows.size(), 1u);
        EXPECT_EQ(table.header.size(), table.rows[0].size());
        EXPECT_EQ(table.header.front(), "sample");
        EXPECT_EQ(table.header.back(), "failed");
        EXPECT_EQ(table.rows[0][2], "0.25");
        EXPECT_EQ(table.rows[0].back(), "none");
        EXPECT_EQ(table.rowLines[0], text.find(" \t") == std::string::npos ? 2 : 3);
    }
}

TEST(QcTableReader, RefusesATableItCannotLineUpNamingFileAndLine) {
    const TempFile file("qc.tsv");
    const struct {
        const char* text;
        std::string message;  // after "QC table PATH"
    } cases[] = {
        {"", " is empty"},
        {"\n \n", " is empty"},
        {"\nid\tQC\nS1\tpass\tx\n", ":2: the header's first column must be 'sample'"},
        {"sample\tQC\nS1\tpass\nS2\n", ":3: 1 fields where the header has 2"},
    };
    for (const auto& c : cases) {
        try {
            ReadQcTable(file.write(c.text));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const InputError& error) {
            EXPECT_EQ(std::string(error.what()), "QC table " + file.path() + c.message);
        }
    }
}

}  // namespace
}  // namespace arraycnv
