/*
 * Runs the built caller with --hmm on a tiny three-chromosome reference and checks its rows,
 * quality lines and messages. The fixture writes the reference, its calibration and three samples
 * into a temporary folder; each test then starts the caller there and reads back the results file
 * and both output streams. One test compares runs with each other, the other removes the
 * calibration before running.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hmm/hmm_calibration.h"
#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

// Chromosome 2 holds two markers only.
const std::vector<int> kMarkers = {300, 2, 300};

std::string Caller() { return std::string(ARRAYCNV_BIN_DIR) + "/arraycnv"; }

// Three samples: a one-copy deletion of chromosome 1 markers 100-129 (and a deep dip over
// the whole of chromosome 2), a clean one and one whose LRR is all missing.
class HmmRun : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTinyReference(dir.path(), kMarkers);
        // Goes into the configfile folder of the reference just written, so it has to follow that
        // step.
        WriteHmmCalibration(dir.file("configfile/Illumina.550.hmm.calibration"),
                            HmmCalibration{{1.369e-6, 0.5694}, {4.223e-6, 0.4453}});
        WriteFile(dir.file("del.txt"),
                  TinySampleFile(kMarkers, {{1, 100, 129, -0.66f}, {2, 0, 1, -3.5f}}, 3));
        WriteFile(dir.file("clean.txt"), TinySampleFile(kMarkers, {}, 4));
        std::string missing = TinySampleFile(kMarkers, {}, 5);
        // The pattern needs a line end after the number, so only the last field of a row becomes
        // NaN and the other fields stay.
        missing = std::regex_replace(missing, std::regex("\t-?[0-9.]+\n"), "\tNaN\n");
        WriteFile(dir.file("missing.txt"), missing);
        WriteFile(dir.file("list.txt"), "del.txt D\nclean.txt C\nmissing.txt M\n");
    }
    // The extra options are appended straight after the file name, so a non-empty value must begin
    // with a space.
    CommandResult Run(const std::string& out, const std::string& extra) {
        return RunCommand(Caller() + " --callcnv --filelist list.txt --outfile " + out + extra,
                          dir.path());
    }
    TempDir dir;
};

TEST_F(HmmRun, CallsTheDeletionWholeAndTheSameOnAnyNumberOfThreads) {
    const CommandResult one = Run("one.txt", " --hmm");
    ASSERT_EQ(one.status, 0) << one.err;
    const std::string calls = ReadFile(dir.file("one.txt"));
    std::istringstream lines(calls);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(TabFields(line));
    // One row in all: the two-marker dip on chromosome 2 must give no call, nor may the clean and
    // the missing sample.
    ASSERT_EQ(rows.size(), 1u) << calls;
    const std::vector<std::string>& row = rows[0];
    ASSERT_EQ(row.size(), 14u);
    EXPECT_EQ(row[0], "D");
    EXPECT_EQ(row[1], "1");
    // Rows hold 1-based marker indices: planted markers 100-129 become 101-130, and each end may
    // be off by one.
    EXPECT_NEAR(std::stoi(row[2]), 101, 1);
    EXPECT_NEAR(std::stoi(row[3]), 130, 1);
    EXPECT_EQ(row[10], "1");
    EXPECT_GT(std::stod(row[11]), 8.0);
    EXPECT_LE(std::stod(row[13]), 0.03);

    // The quality lines are the plain run's.
    const CommandResult plain = Run("plain.txt", "");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(one.out, plain.out);

    const CommandResult three = Run("three.txt", " --hmm --threads 3");
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(ReadFile(dir.file("three.txt")), calls);
    EXPECT_EQ(three.out, one.out);
    // The messages may differ only in the results file's name and the times, so both are evened
    // out before comparing.
    EXPECT_EQ(MaskTimes(std::regex_replace(three.err, std::regex("three\\.txt"), "one.txt")),
              MaskTimes(one.err));
}

TEST_F(HmmRun, AReferenceWithoutTheCalibrationStopsTheRunWithOneMessage) {
    std::remove(dir.file("configfile/Illumina.550.hmm.calibration").c_str());
    const CommandResult run = Run("out.txt", " --hmm");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("--hmm: the reference has no calibration for the likelihood caller "
                           "(./configfile/Illumina.550.hmm.calibration could not be opened)"),
              std::string::npos)
        << run.err;
    // No quality line either: the run has to stop before it reports a sample.
    EXPECT_TRUE(run.out.empty());
}

}  // namespace
}  // namespace arraycnv::testing
