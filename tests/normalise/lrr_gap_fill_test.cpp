/*
 * Runs small arrays with hand-worked results through FillAndCentreLrr, which changes the vector in
 * place: good values lose the median, and runs of missing values (-1000) are filled from the
 * centred values beside them. The cases concentrate on runs at either end, on the special value
 * -100 and on arrays with nothing to fill from.
 */
#include "normalise/lrr_gap_fill.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/vectors.h"

namespace arraycnv {
namespace {

using testing::ToVector;

// In the first case 0.5 and 0.25 become 0.25 and 0 after subtracting med, and the gap between them
// gets their mean, 0.125. Where centring gives -110 and -59.5, the -100 between them becomes
// -84.75.
struct FillCase {
    const char* name;
    std::vector<float> raw;
    float med;
    std::vector<float> expected;
};

// All figures are exact in binary, so equality is exact.
const FillCase kFillCases[] = {
    {"good value between two runs stays itself, runs take the neighbours' mean",
     {0.5f, -1000, 0.25f, -1000, 0.75f},
     0.25f,
     {0.25f, 0.125f, 0, 0.25f, 0.5f}},
    {"leading run takes the first good value, centred",
     {-1000, -1000, 0.5f, 0.75f},
     0.25f,
     {0.25f, 0.25f, 0.25f, 0.5f}},
    {"trailing run takes the last good value, centred",
     {0.5f, 0.75f, -1000, -1000},
     0.25f,
     {0.25f, 0.5f, 0.5f, 0.5f}},
    {"runs are filled whatever lies between, up to the genome's ends",
     {-1000, 1.25f, -1000, -1000, -1000, 0.25f, -1000},
     0.25f,
     {1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0, 0}},
    {"-100 outside a run is neither centred nor a run",
     {0.5f, -100, 0.75f},
     0.25f,
     {0.25f, -100, 0.5f}},
    {"-100 inside a run is overwritten by the fill",
     {0.5f, -1000, -100, -1000, 0.75f},
     0.25f,
     {0.25f, 0.375f, 0.375f, 0.375f, 0.5f}},
    {"-100 at the start is no missing value to seed",
     {-100, -1000, 0.75f},
     0.25f,
     {-100, -49.75f, 0.5f}},
    {"a value pushed below -100 by centring opens a run that swallows a following -100",
     {-50, -100, 0.5f},
     60,
     {-110, -84.75f, -59.5f}},
    {"all missing stays missing", {-1000, -1000, -1000}, 0.25f, {-1000, -1000, -1000}},
    {"a single missing value stays", {-1000}, 0.25f, {-1000}},
    {"the last good value is never looked for at index 0",
     {0.5f, -1000, -1000},
     0.25f,
     {0.25f, -1000, -1000}},
};

TEST(FillAndCentreLrr, FillsRunsAndCentresGoodValues) {
    for (const FillCase& c : kFillCases) {
        Vector<float> lrr = ToVector(c.raw);
        FillAndCentreLrr(lrr, c.med);
        // The loop indexes expected by the vector's length, so a mismatch has to stop the test
        // here.
        ASSERT_EQ(lrr.dim(), static_cast<int>(c.expected.size())) << c.name;
        for (int i = 0; i < lrr.dim(); ++i) {
            EXPECT_EQ(lrr[i], c.expected[static_cast<std::size_t>(i)]) << c.name << " at " << i;
        }
    }
}

}  // namespace
}  // namespace arraycnv
