#include <gtest/gtest.h>

#include <cmath>

#include "hmm/hmm_markers.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The map's frequencies as the likelihood caller takes them: clamped into [0.001, 0.999],
// none for copy-number probes and frequencies above 1, and a line of a chromosome the store
// left out, or one the store skips for its frequency (NA), does not override the kept marker
// of that name.
TEST(HmmMarkers, TakeTheMapFrequenciesOfTheStoresMarkers) {
    TempDir dir;
    WriteFile(dir.file("map.pfb"),
              "Name\tChr\tPosition\tPFB\n"
              "rs1\t1\t300\t0.25\n"
              "rs2\t1\t100\t0.0001\n"
              "cn3\t1\t200\t0.5\n"
              "rs4\t2\t100\t2\n"
              "rs5\t2\t200\t0.9999\n"
              "rs1\tX\t500\t0.75\n"
              "rs1\t1\t300\tNA\n");
    Intensity store;
    store.InitialIntensity();
    store.readMAPFile(dir.file("map.pfb"));
    const std::vector<double> pfb = ReadMapFrequencies(dir.file("map.pfb"), store);
    ASSERT_EQ(pfb.size(), 5u);
    EXPECT_EQ(pfb[2], 0.25);  // rs1, third on chromosome 1 by position
    const HmmMarkers markers = MakeHmmMarkers(store, pfb);
    EXPECT_EQ(markers.chrStart[2], 3);
    EXPECT_EQ(std::vector<int>(markers.position.begin(), markers.position.end()),
              (std::vector<int>{100, 200, 300, 100, 200}));
    EXPECT_EQ(std::vector<double>(markers.frequency.begin(), markers.frequency.end()),
              (std::vector<double>{0.001, -1.0, 0.25, -1.0, 0.999}));
    EXPECT_THROW(ReadMapFrequencies(dir.file("absent.pfb"), store), InputError);
}

}  // namespace
}  // namespace arraycnv
