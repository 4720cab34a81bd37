/*
 * Pins two lookups of the store: chromosome label to number, and chromosome to its start in the
 * genome-wide arrays.
 */
#include "store/intensity.h"

#include <gtest/gtest.h>

namespace arraycnv {
namespace {

TEST(InitialIntensity, LabelsMapOnlyTheDecimalAutosomeNumbers) {
    Intensity store;
    store.InitialIntensity();
    // Uses find because operator[] would insert an unknown label; 0 means not found.
    auto number = [&](const std::string& label) {
        auto it = store.chrNumberOfLabel.find(label);
        return it == store.chrNumberOfLabel.end() ? 0 : it->second;
    };
    EXPECT_EQ(number("7"), 7);
    EXPECT_EQ(number("22"), 22);
    for (const char* other : {"X", "chr1", "01", "", "23", "0"})
        EXPECT_EQ(number(other), 0) << other;
    EXPECT_EQ(store.chrLabel[0], "");
    EXPECT_EQ(store.chrLabel[12], "12");
}

TEST(ChromosomeOffsets, EmptyChromosomeTakesNoRoomAndTotalIsTheSum) {
    Vector<int> count(23, 0);
    count[1] = 300;
    count[2] = 200;
    count[6] = 7;
    Vector<int> start = ChromosomeOffsets(count);
    // Entry 23 is the end of chromosome 22 and thus the total, 300 + 200 + 7 = 507.
    ASSERT_EQ(start.dim(), 24);
    EXPECT_EQ(start[1], 0);
    EXPECT_EQ(start[2], 300);
    EXPECT_EQ(start[3], 500);
    EXPECT_EQ(start[5], start[6]);
    EXPECT_EQ(start[23], 507);
}

}  // namespace
}  // namespace arraycnv
