/*
 * Checks ReadResultsFile, which turns headerless tab-separated lines of 14 fields into ResultRow
 * values. Well-formed lines are compared field by field, including the chromosome spellings the
 * reader accepts. Malformed ones must stop the read with an InputError that names the path, the
 * line and the fault, so no rows come back from a file with one bad line.
 */
#include "formats/results_file.h"

#include <gtest/gtest.h>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

// The derived fields must agree with the ranges: 14 - 10 + 1 = 5 markers and 5000 - 1000 + 1 =
// 4001 bases. The tests below replace the chromosome by cutting the first four characters with
// substr(4), so the sample ID must stay two characters long and the chromosome one digit.
const char* const kHomozygous = "S1\t3\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01";
const char* const kDuplication = "S2\t22\t1\t3\t3\t20\t40\t21\tcn7\trs9\t3\t3.9\t4.5\t2e-05";

TEST(ResultsFileTest, ReadsEveryFieldOfWellFormedLines) {
    const testing::TempFile file("results.txt");
    // The empty line between the rows and the CRLF end of the second must leave no trace in the
    // fields.
    std::string text = std::string(kHomozygous) + "\n\n" + kDuplication + "\r\n";
    std::vector<ResultRow> rows = ReadResultsFile(file.write(text));
    ASSERT_EQ(rows.size(), 2u);
    const ResultRow& h = rows[0];
    EXPECT_EQ(h.sample, "S1");
    EXPECT_EQ(h.chr, 3);
    EXPECT_EQ(h.firstIndex, 10);
    EXPECT_EQ(h.lastIndex, 14);
    EXPECT_EQ(h.markerCount, 5);
    EXPECT_EQ(h.startPosition, 1000);
    EXPECT_EQ(h.endPosition, 5000);
    EXPECT_EQ(h.lengthBp, 4001);
    EXPECT_EQ(h.firstName, "rs1");
    EXPECT_EQ(h.lastName, "rs5");
    EXPECT_EQ(h.type, kHomozygousDeletionType);
    EXPECT_EQ(h.firstScore, 7.25f);
    EXPECT_EQ(h.pValueText, "0.01");
    const ResultRow& d = rows[1];
    EXPECT_EQ(d.type, kDuplicationType);
    // The comparison is exact, so the reader must round 3.9 to the same float as the literal does.
    EXPECT_EQ(d.firstScore, 3.9f);
    EXPECT_EQ(d.secondScore, 4.5f);
    EXPECT_EQ(d.pValue, 2e-05f);
    // The p-value is kept both as a number and as the text that was in the file.
    EXPECT_EQ(d.pValueText, "2e-05");

    // A reference from a chr-labelled map writes its labels.
    rows = ReadResultsFile(file.write("S1\tchr3" + std::string(kHomozygous).substr(4) + "\n"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].chr, 3);

    // Any species' autosomes, and X and Y, whose type is the copy number (2: a male's gain).
    rows = ReadResultsFile(
        file.write("S1\tchr38" + std::string(kHomozygous).substr(4) + "\n" +
                   "S1\tchrX\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t2\t7.25\t1.45\t0.001\n" +
                   "S1\tY\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t1.45\t0.001\n"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].chr, 38);
    EXPECT_EQ(rows[1].chr, kChromosomeX);
    // Code 2 is valid here because the chromosome is X; on chromosome 3 the same code is refused
    // in the malformed cases below.
    EXPECT_EQ(rows[1].type, kHaploidGainType);
    EXPECT_EQ(rows[2].chr, kChromosomeY);
}

// With no header to miss, empty text is a valid file without rows.
TEST(ResultsFileTest, EmptyFileHasNoRows) {
    const testing::TempFile file("results.txt");
    EXPECT_TRUE(ReadResultsFile(file.write("")).empty());
}

TEST(ResultsFileTest, MalformedLineNamesFileLineAndFault) {
    const testing::TempFile file("results.txt");
    struct Case {
        std::string line;
        std::string message;
    };
    // Most cases change one thing in a good line. Where the indices run from 14 to 10, the count
    // is -3, which equals 10 - 14 + 1, so the marker count check cannot be what catches it and the
    // order of the indices must be tested by itself.
    const Case cases[] = {
        {"S1\t3\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25", "found 13"},
        {std::string(kHomozygous) + "\textra", "found 15"},
        {"S1 3 10 14 5 1000 5000 4001 rs1 rs5 0 7.25 7.25 0.01", "found 1"},
        {"S1\tchrW\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01", "chromosome"},
        {"S1\tchr\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01", "chromosome"},
        {"S1\tchr100\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01", "1-99"},
        {"S1\t03\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01", "1-99"},
        {"S1\t0\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01", "1-99"},
        {"S1\t3\t10\t14\t6\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01", "markers"},
        {"S1\t3\t14\t10\t-3\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01", "last index"},
        {"S1\t3\t10\t14\t5\t1000\t5000\t4000\trs1\trs5\t0\t7.25\t7.25\t0.01", "length"},
        {"S1\t3\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t2\t7.25\t7.25\t0.01", "type code"},
        {"S1\t3\t10\t14\t5\t1000x\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01", "'1000x'"},
        {"S1\t3\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t1\t7.25\t\t0.01", "second score"},
        {"S1\t3\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t1\t7.25\t7.25\tNA", "p-value"},
    };
    for (const Case& c : cases) {
        std::string path = file.write(std::string(kDuplication) + "\n" + c.line + "\n");
        try {
            ReadResultsFile(path);
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const InputError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(path + ":2: "), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(ResultsFileTest, MissingFileIsAnInputError) {
    const testing::TempFile file("results.txt");
    EXPECT_THROW(ReadResultsFile(file.path() + ".absent"), InputError);
}

}  // namespace
}  // namespace arraycnv
