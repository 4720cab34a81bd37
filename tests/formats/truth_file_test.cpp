/*
 * Checks the truth file in both directions: rows written by WriteTruthFile must come back
 * unchanged from ReadTruthFile, and hand-made files must be read by column name or refused. A
 * refusal is an InputError whose message gives the line and, for a bad value, the column. The good
 * rows mark the edges of what the bad cases forbid.
 */
#include "formats/truth_file.h"

#include <gtest/gtest.h>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

TEST(TruthFileTest, WrittenFileReadsBack) {
    const testing::TempFile file("truth.tsv");
    TruthCnv a{"sim01", 3, "rs10", "cn22", 1500, 90000, 0, 10, 22};
    // An event of one marker has equal names, positions and indices, so the range checks must
    // refuse only an end below its start.
    TruthCnv b{"sim02", 22, "rs1", "rs1", 7, 7, 4, 1, 1};
    // A male's X gain: two copies against his one, X written as X.
    TruthCnv c{"sim02", kChromosomeX, "rs5", "rs9", 70, 90, 2, 5, 9};
    WriteTruthFile(file.path(), {a, b, c});
    std::vector<TruthCnv> back = ReadTruthFile(file.path());
    ASSERT_EQ(back.size(), 3u);
    // Rows are matched by position, so the file must keep the order in which they were written.
    for (int k = 0; k < 3; ++k) {
        const TruthCnv& w = k == 0 ? a : (k == 1 ? b : c);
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
    // Both ends count: 22 - 10 + 1 = 13.
    EXPECT_EQ(back[0].markers(), 13);
}

TEST(TruthFileTest, ColumnsAreFoundByName) {
    const testing::TempFile file("truth.tsv");
    // The columns stand in reverse order behind an unknown one, note, which must be ignored, and
    // the CRLF end must not stick to the last name, sample.
    std::string path = file.write(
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

TEST(TruthFileTest, BadFilesNameTheLineAndFault) {
    const testing::TempFile file("truth.tsv");
    const std::string header = std::string(kTruthHeader) + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "empty"},
        {"sample\tchr\tfirst_marker\tlast_marker\tstart\tend\tcopy_number\tfirst_index\n",
         ":1: no column 'last_index'"},
        {header + "S1\t3\trs1\trs2\t10\t20\t1\t1\n", ":2: expected 9"},
        {header + "S1\t3\trs1\trs2\t10\t20\t2\t1\t2\n", ":2: column 'copy_number'"},
        {header + "S1\t3\trs1\trs2\t10\t20\t1\t5\t2\n", ":2: column 'last_index'"},
        {header + "S1\t3\trs1\trs2\t30\t20\t1\t1\t2\n", ":2: column 'end'"},
        {header + "\nS1\tW\trs1\trs2\t10\t20\t1\t1\t2\n", ":3: column 'chr'"},
        {header + "S1\t23a\trs1\trs2\t10\t20\t1\t1\t2\n", ":2: column 'chr'"},
        {header + "S1\tX\trs1\trs2\t10\t20\t-1\t1\t2\n", ":2: column 'copy_number'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadTruthFile(file.write(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace arraycnv
