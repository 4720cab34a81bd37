/*
 * Checks the fit of a null model for mosaic events and the text file that stores it. Each null
 * genome gives a marker count and its events' LODs; the fit turns them into a rate per marker and
 * an exponential slope above kMosaicCalibrationFloor, from which ExpectedMosaicNullEvents computes
 * a count. The file test writes a fit, reads it back, then feeds the reader faulty texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mosaic/mosaic_calibration.h"
#include "support/test_files.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

TEST(MosaicCalibration, FitsTheNullEventsRateAndTail) {
    // Three events over 3,000 markers, 6 LOD above the floor in all: one per 1,000 markers,
    // a tail falling by e for each half LOD.
    const MosaicCalibration fit = FitMosaicCalibration(
        {{1000, {kMosaicCalibrationFloor + 1.0, kMosaicCalibrationFloor + 2.0}},
         {2000, {kMosaicCalibrationFloor + 3.0}}});
    EXPECT_DOUBLE_EQ(fit.rate, 1e-3);
    EXPECT_DOUBLE_EQ(fit.slope, 0.5);
    // At the floor, 5000 markers at 1e-3 each give 5 events. The slope is 3 events / 6 LOD = 0.5,
    // so 4 LOD higher the count is scaled by exp(-0.5 * 4).
    EXPECT_DOUBLE_EQ(ExpectedMosaicNullEvents(fit, 5000, kMosaicCalibrationFloor), 5.0);
    EXPECT_DOUBLE_EQ(ExpectedMosaicNullEvents(fit, 5000, kMosaicCalibrationFloor + 4.0),
                     5.0 * std::exp(-2.0));
    // No null event at all, or only events at the floor: never a free call.
    for (const MosaicNullGenome& none :
         {MosaicNullGenome{4000, {}}, MosaicNullGenome{4000, {kMosaicCalibrationFloor}}}) {
        // With no excess above the floor, events divided by excess would divide by zero. The
        // expected fallback is one event in the 4000 markers and a slope of 1.
        const MosaicCalibration empty = FitMosaicCalibration({none});
        EXPECT_DOUBLE_EQ(empty.rate, 1.0 / 4000);
        EXPECT_DOUBLE_EQ(empty.slope, 1.0);
    }
}

TEST(MosaicCalibration, FileReadsBackAndNamesItsFaults) {
    testing::TempFile file("m.calibration");
    // One third has no finite decimal form, and the values are compared exactly below, so the
    // writer must print enough digits to restore the same double.
    const MosaicCalibration fit{1.0 / 3.0, 0.123456789012345};
    WriteMosaicCalibration(file.path(), fit);
    const MosaicCalibration read = ReadMosaicCalibration(file.path());
    EXPECT_EQ(read.rate, fit.rate);
    EXPECT_EQ(read.slope, fit.slope);

    const std::pair<std::string, std::string> cases[] = {
        {"# only a comment\n", "lacks the events line"},
        {"events\t1e-5\n", "line 1: expected \"events\", a rate and a slope"},
        {"deletion\t1e-5\t1\n", "line 1: expected \"events\""},
        {"events\t1e-5\t1\nevents\t1e-5\t1\n", "line 2: events given twice"},
        {"events\t0\t1\n", "line 1: the rate and the slope must be positive"},
        {"events\t1e-5\tx\n", "line 1: the rate and the slope must be positive"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadMosaicCalibration(file.write(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputError& error) {
            // The message must carry both the fault and the file's path, so that a user can find
            // the file to mend.
            const std::string what = error.what();
            EXPECT_NE(what.find(message), std::string::npos) << what;
            EXPECT_NE(what.find(file.path()), std::string::npos) << what;
        }
    }
    EXPECT_THROW(ReadMosaicCalibration(file.path() + ".missing"), InputError);
}

}  // namespace
}  // namespace arraycnv
