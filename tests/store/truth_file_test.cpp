/*
 * Checks that truth files, tab-separated tables of copy-number records, survive a write and read,
 * are read by column name, and are refused with a message that points at the fault. Tests that
 * supply their own text put it through the fixture, which replaces one temporary file and hands
 * its path to the reader.
 */
#include "store/truth_file.h"

#include <gtest/gtest.h>

#include "store/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

class TruthFileTest : public ::testing::Test {
protected:
    std::string write(const std::string& text) {
        testing::WriteFile(path_, text);
        return path_;
    }

    testing::TempDir dir_;
    // Must stay below dir_: members are initialized in declaration order, and this initializer
    // calls dir_.file.
    std::string path_ = dir_.file("truth.tsv");
};

TEST_F(TruthFileTest, WrittenFileReadsBack) {
    TruthCnv a{"sim01", 3, "rs10", "cn22", 1500, 90000, 0, 10, 22};
    // A single marker is a valid record: start equals end and the first index equals the last.
    TruthCnv b{"sim02", 22, "rs1", "rs1", 7, 7, 4, 1, 1};
    WriteTruthFile(path_, {a, b});
    std::vector<TruthCnv> back = ReadTruthFile(path_);
    ASSERT_EQ(back.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const TruthCnv& w = k == 0 ? a : b;
        const TruthCnv& r = back[k];
        EXPECT_EQ(r.sample, w.sample);
        EXPECT_EQ(r.chr, w.chr);
        EXPECT_EQ(r.firstName, w.firstName);
        EXPECT_EQ(r.lastName, w.lastName);
        EXPECT_EQ(r.startPosition, w.startPosition);
        EXPECT_EQ(r.endPosition, w.endPosition);
        EXPECT_EQ(r.copyNumber, w.copyNumber);
        EXPECT_EQ(r.firstIndex, w.firstIndex);
        EXPECT_EQ(r.lastIndex, w.lastIndex);
    }
    // Both end indexes count, so 10 to 22 gives 22 - 10 + 1 = 13.
    EXPECT_EQ(back[0].markers(), 13);
}

TEST_F(TruthFileTest, ColumnsAreFoundByName) {
    // The header is in reverse order with an extra column. Since sample comes last, a '\r' left on
    // the line would spoil both that column name and the value S9.
    std::string path = write(
        "note\tlast_index\tfirst_index\tcopy_number\tend\tstart\tlast_marker\tfirst_marker\tchr\t"
        "sample\r\n"
        "hand-made\t40\t21\t3\t800\t500\trs40\trs21\t5\tS9\r\n");
    std::vector<TruthCnv> cnvs = ReadTruthFile(path);
    ASSERT_EQ(cnvs.size(), 1u);
    EXPECT_EQ(cnvs[0].sample, "S9");
    EXPECT_EQ(cnvs[0].chr, 5);
    EXPECT_EQ(cnvs[0].firstName, "rs21");
    EXPECT_EQ(cnvs[0].copyNumber, 3);
    EXPECT_EQ(cnvs[0].firstIndex, 21);
    EXPECT_EQ(cnvs[0].lastIndex, 40);
}

TEST_F(TruthFileTest, BadFilesNameTheLineAndFault) {
    const std::string header = std::string(kTruthHeader) + "\n";
    // The fragments count file lines from 1, header and blank lines included, so a record after
    // one blank line is at 3.
    const std::pair<std::string, std::string> cases[] = {
        {"", "empty"},
        {"sample\tchr\tfirst_marker\tlast_marker\tstart\tend\tcopy_number\tfirst_index\n",
         ":1: no column 'last_index'"},
        {header + "S1\t3\trs1\trs2\t10\t20\t1\t1\n", ":2: expected 9"},
        {header + "S1\t3\trs1\trs2\t10\t20\t2\t1\t2\n", ":2: column 'copy_number'"},
        {header + "S1\t3\trs1\trs2\t10\t20\t1\t5\t2\n", ":2: column 'last_index'"},
        {header + "S1\t3\trs1\trs2\t30\t20\t1\t1\t2\n", ":2: column 'end'"},
        {header + "\nS1\tX\trs1\trs2\t10\t20\t1\t1\t2\n", ":3: column 'chr'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadTruthFile(write(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace arraycnv
