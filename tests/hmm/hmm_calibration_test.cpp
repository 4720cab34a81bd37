/*
 * Checks the calibration of the likelihood caller from fit to file. FitHmmCalibration pools null
 * genomes into a rate and a slope for each direction, ExpectedNullCalls turns such a pair into an
 * expected count of chance calls, and the file functions must keep the values exactly or refuse
 * the file by name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "hmm/hmm_calibration.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(FitHmmCalibration, RateIsSegmentsPerMarkerAndSlopeOneOverTheMeanExcess) {
    // Each entry holds a marker count, the deletion scores and the duplication scores. Markers are
    // pooled over the genomes, so both rates divide by 1000 + 3000 = 4000, even though the second
    // genome has no duplication.
    const std::vector<NullGenomeSegments> nulls = {
        {1000, {9.0, 12.0}, {8.5}},
        {3000, {8.0}, {}},
    };
    const HmmCalibration fit = FitHmmCalibration(nulls);
    EXPECT_DOUBLE_EQ(fit.deletion.rate, 3.0 / 4000.0);
    // The excess is measured from a floor of 8: the deletions give 1 + 4 + 0 = 5 over three
    // segments, a mean of 5/3 and so a slope of 3/5. The one duplication has an excess of 0.5,
    // hence a slope of 2.
    EXPECT_DOUBLE_EQ(fit.deletion.slope, 3.0 / 5.0);
    EXPECT_DOUBLE_EQ(fit.duplication.rate, 1.0 / 4000.0);
    EXPECT_DOUBLE_EQ(fit.duplication.slope, 2.0);
}

// A direction with no null segment (or one segment exactly at the floor) must not give a
// rate of 0 or an infinite slope, which would let every call through or none.
TEST(FitHmmCalibration, CountsOneSegmentWhereTheNullsHaveNone) {
    // The two empty genomes pool to 1000 markers, and the one segment assumed gives the rate
    // 1/1000 with slope 1.
    const HmmCalibration fit = FitHmmCalibration({{500, {}, {}}, {500, {}, {}}});
    EXPECT_DOUBLE_EQ(fit.deletion.rate, 1.0 / 1000.0);
    EXPECT_DOUBLE_EQ(fit.deletion.slope, 1.0);
    EXPECT_DOUBLE_EQ(fit.duplication.rate, 1.0 / 1000.0);
}

TEST(ExpectedNullCalls, CountsFromTheFloorAndFallByTheSlopePerLlrUnit) {
    const DirectionCalibration d{2e-6, 0.5};
    struct Case {
        long markers;
        double llr, expected;
    };
    // The count is markers x rate x exp(-slope x (llr - floor)). 500000 x 2e-6 is 1 at the floor,
    // and two units above it the factor is exp(-0.5 x 2) = exp(-1).
    const Case cases[] = {
        {500000, kCalibrationFloor, 1.0},                   // markers x rate at the floor
        {500000, kCalibrationFloor + 2.0, std::exp(-1.0)},  // slope 0.5 over two units
        {500000, kCalibrationFloor - 2.0, std::exp(1.0)},   // below the floor: more, not fewer
        {0, kCalibrationFloor + 2.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ExpectedNullCalls(d, c.markers, c.llr), c.expected) << c.llr;
}

TEST(HmmCalibrationFile, ReadsBackExactlyWhatWasWritten) {
    TempDir dir;
    // 1/3 has no finite decimal form, and the values are compared exactly, so the writer must
    // print enough digits to restore each double.
    const HmmCalibration written{{1.3690000000000001e-06, 0.56940000000000002},
                                 {4.223e-06, 1.0 / 3.0}};
    WriteHmmCalibration(dir.file("c"), written);
    const HmmCalibration read = ReadHmmCalibration(dir.file("c"));
    EXPECT_EQ(read.deletion.rate, written.deletion.rate);
    EXPECT_EQ(read.deletion.slope, written.deletion.slope);
    EXPECT_EQ(read.duplication.rate, written.duplication.rate);
    EXPECT_EQ(read.duplication.slope, written.duplication.slope);
}

TEST(HmmCalibrationFile, RefusesAMissingOrMalformedFileNamingIt) {
    TempDir dir;
    const struct {
        const char* text;  // nullptr: no file
        const char* message;
    } cases[] = {
        {nullptr, "the reference has no calibration for the likelihood caller"},
        {"deletion\t1e-6\t0.5\n", "lacks the duplication line"},
        {"duplication\t1e-6\t0.5\n", "lacks the deletion line"},
        {"deletion\t1e-6\t0.5\ndeletion\t1e-6\t0.5\n", "line 2: deletion given twice"},
        {"deletion\t1e-6\nduplication\t1e-6\t0.5\n", "line 1: expected"},
        {"deletion\t1e-6\tx\nduplication\t1e-6\t0.5\n", "line 1: the rate and the slope"},
        {"deletion\t0\t0.5\nduplication\t1e-6\t0.5\n", "line 1: the rate and the slope"},
        {"# c\ngain\t1e-6\t0.5\n", "line 2: expected"},
    };
    // A fresh file name for each case keeps one case's text from being read by another.
    int k = 0;
    for (const auto& c : cases) {
        const std::string path = dir.file("c" + std::to_string(k++));
        if (c.text != nullptr) WriteFile(path, c.text);
        try {
            ReadHmmCalibration(path);
            ADD_FAILURE() << "accepted: " << (c.text ? c.text : "no file");
        } catch (const InputError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace arraycnv
