/*
 * Runs the caller with and without --refine on one sample whose deletion is broken by a single
 * heterozygous marker, and checks how calls, messages and p-value tables differ. The fixture
 * builds a fresh folder with a two-chromosome reference, the altered sample and its list; Run
 * starts the program there, and Deletions reads the results back as rows to compare. The runs of
 * one test share that folder, so each writes its own results file, and a table added or removed
 * affects the runs after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

// Markers of chromosomes 1 and 2. They are numbered from 0 in the fixture, so the deletion at
// 60-109 has 60 unaltered markers before it and 90 after it.
const std::vector<int> kMarkers = {200, 60};

std::string Caller() { return std::string(ARRAYCNV_BIN_DIR) + "/arraycnv"; }

// Compared character for character, so a change of the program's wording must be repeated here.
// The paths begin with ./configfile because the runs start in the test folder.
const char* const kMissingBoth =
    "Warning: no p-value tables calibrated for --refine (./configfile/Illumina.550.refine.p.Del "
    "and ./configfile/Illumina.550.refine.p.Dup not found); using the plain tables, whose "
    "p-values are too low for refined calls.\n";

// One sample with a 50-marker one-copy deletion (chromosome 1, markers 60-109) whose marker 85
// reads heterozygous, so that the deletion's homozygous run is cut in two.
class RefineRun : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTinyReference(dir.path(), kMarkers);
        std::string sample = TinySampleFile(kMarkers, {{1, 60, 109, -0.9f}}, 5);
        // "rs1_85" and its tab are 7 characters, so bafStart is the start of the next field. The
        // replacement stops before the following tab, which keeps the columns in place.
        const std::size_t bafStart = sample.find("rs1_85\t") + 7;
        sample.replace(bafStart, sample.find('\t', bafStart) - bafStart, "0.5000");
        WriteFile(dir.file("s.txt"), sample);
        WriteFile(dir.file("list.txt"), "s.txt S\n");
    }
    CommandResult Run(const std::string& out, const std::string& extra = "") {
        return RunCommand(Caller() + " --callcnv --filelist list.txt --outfile " + out + extra,
                          dir.path());
    }
    // The one-copy deletion rows of chromosome 1 in a results file.
    std::vector<std::vector<std::string>> Deletions(const std::string& out) {
        std::vector<std::vector<std::string>> deletions;
        std::istringstream lines(ReadFile(dir.file(out)));
        for (std::string line; std::getline(lines, line);) {
            // Fields count from 0: 1 is the chromosome, 2 and 3 the first and last marker, 10 the
            // copy number. A row without 14 fields is passed over, not reported.
            std::vector<std::string> row = TabFields(line);
            if (row.size() == 14 && row[1] == "1" && row[10] == "1") deletions.push_back(row);
        }
        return deletions;
    }
    TempDir dir;
};

TEST_F(RefineRun, JoinsTheTwoPiecesOfADeletionThePlainRunReportsApart) {
    const CommandResult plain = Run("plain.txt");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto pieces = Deletions("plain.txt");
    ASSERT_EQ(pieces.size(), 2u) << ReadFile(dir.file("plain.txt"));
    EXPECT_LT(std::stoi(pieces[0][3]), 86);  // 1-based: marker 85 is 86
    EXPECT_GT(std::stoi(pieces[1][2]), 86);

    const CommandResult refined = Run("refined.txt", " --refine");
    ASSERT_EQ(refined.status, 0) << refined.err;
    const auto joined = Deletions("refined.txt");
    ASSERT_EQ(joined.size(), 1u) << ReadFile(dir.file("refined.txt"));
    // The planted markers 60-109 are 61-110 in the results, so the joined call may miss two
    // markers at either end, but must span marker 86.
    EXPECT_LE(std::stoi(joined[0][2]), 63);
    EXPECT_GE(std::stoi(joined[0][3]), 108);
    EXPECT_GT(std::stof(joined[0][11]), std::stof(pieces[1][11]));
    EXPECT_EQ(refined.out, plain.out);

    // The same messages, with one warning after the platform line.
    const std::string platformLine = "Using Default Platform: Illumina 550k.\n";
    // The plain run's messages serve as the pattern: with the file name exchanged and the warning
    // inserted, they must equal the refined run's, so an extra or missing line anywhere fails.
    std::string expectedErr = std::regex_replace(MaskTimes(plain.err), std::regex("plain\\.txt"),
                                                 "refined.txt");
    ASSERT_EQ(expectedErr.rfind(platformLine, 0), 0u);
    expectedErr.insert(platformLine.size(), kMissingBoth);
    EXPECT_EQ(MaskTimes(refined.err), expectedErr);
}

TEST_F(RefineRun, ReadsTheRefineTablesOnlyWithRefine) {
    const CommandResult before = Run("before.txt");
    ASSERT_EQ(before.status, 0) << before.err;

    std::string half;
    // With 0.5 in every cell, a p-value of 0.5 in a result shows that this table was used,
    // whichever row and column the lookup picks.
    for (int i = 0; i < 201; ++i) half += "0.5\t0.5\t0.5\t0.5\t0.5\t0.5\t0.5\t0.5\n";
    WriteFile(dir.file("configfile/Illumina.550.refine.p.Dup"), half);
    WriteFile(dir.file("configfile/Illumina.550.refine.p.Del"), half);
    // Without --refine the calibrated tables change nothing, byte for byte.
    const CommandResult after = Run("after.txt");
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(ReadFile(dir.file("after.txt")), ReadFile(dir.file("before.txt")));
    EXPECT_EQ(after.out, before.out);
    EXPECT_EQ(MaskTimes(after.err),
              std::regex_replace(MaskTimes(before.err), std::regex("before"), "after"));

    const CommandResult refined = Run("refined.txt", " --refine");
    ASSERT_EQ(refined.status, 0) << refined.err;
    EXPECT_EQ(refined.err.find("Warning"), std::string::npos) << refined.err;
    const auto joined = Deletions("refined.txt");
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0][13], "0.5");

    // One table absent: one warning naming it; -pdel names a table of the user's choice.
    std::filesystem::remove(dir.file("configfile/Illumina.550.refine.p.Del"));
    const CommandResult oneMissing = Run("one.txt", " --refine");
    ASSERT_EQ(oneMissing.status, 0) << oneMissing.err;
    EXPECT_NE(oneMissing.err.find(
                  "\nWarning: no p-value table calibrated for --refine "
                  "(./configfile/Illumina.550.refine.p.Del not found); using the plain table, "
                  "whose p-values are too low for refined calls.\n"),
              std::string::npos)
        << oneMissing.err;
    // The plain deletion table is in use again, so the marker value 0.5 must be gone.
    EXPECT_NE(Deletions("one.txt")[0][13], "0.5");
    // The deletion table is still absent here, so it is -pdel that silences the warning. The
    // duplication file can stand in for it since both were written with the same text.
    const CommandResult chosen = Run("chosen.txt",
                                     " --refine -pdel configfile/Illumina.550.refine.p.Dup");
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(chosen.err.find("Warning"), std::string::npos) << chosen.err;
    EXPECT_EQ(Deletions("chosen.txt")[0][13], "0.5");
}

}  // namespace
}  // namespace arraycnv::testing
