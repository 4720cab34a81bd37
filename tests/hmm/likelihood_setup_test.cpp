#include "hmm/likelihood_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "hmm/hmm_fixture.h"
#include "hmm/hmm_markers.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// A map of two chromosomes whose neighbours lie at repeated, equal and out-of-order-free
// distances, with a copy-number probe, a frequency outside [0, 1] and shared frequencies.
Intensity StoreOfMap(const TempDir& dir) {
    std::string map = "Name\tChr\tPosition\tPFB\n";
    int position = 1000;
    for (int i = 0; i < 400; ++i) {
        position += i % 7 == 0 ? 0 : 5000 + 37 * (i % 11);
        const std::string name = i % 50 == 3 ? "cn" + std::to_string(i) : "rs" + std::to_string(i);
        const std::string pfb = i == 9 ? "1.5" : std::to_string(0.05 * (i % 13));
        map += name + "\t" + std::to_string(1 + i / 250) + "\t" + std::to_string(position) + "\t" +
               pfb + "\n";
    }
    WriteFile(dir.file("map.pfb"), map);
    Intensity store;
    store.InitialIntensity();
    store.readMAPFile(dir.file("map.pfb"));
    return store;
}

// A reference over the tables (as a run from the image makes it) is the one the caller
// works out from the map, table for table and bit for bit, and so calls the same.
TEST(LikelihoodSetup, ReferenceOverTheTablesIsTheOneWorkedOutFromTheMap) {
    const TempDir dir;
    const Intensity store = StoreOfMap(dir);
    const std::vector<double> pfb = ReadMapFrequencies(dir.file("map.pfb"), store);
    const LikelihoodReference direct(MakeHmmMarkers(store, pfb));
    const LikelihoodTables tables = MakeLikelihoodTables(store, pfb);
    const LikelihoodReference over = LikelihoodReferenceOver(store, tables);

    const int n = store.markerTotal();
    ASSERT_EQ(over.markers().chrStart, direct.markers().chrStart);
    ASSERT_EQ(over.markers().frequency.size(), n);
    EXPECT_EQ(over.frequencies().frequency, direct.frequencies().frequency);
    for (int g = 0; g < n; ++g) {
        EXPECT_EQ(over.markers().position[g], direct.markers().position[g]) << g;
        EXPECT_EQ(over.markers().frequency[g], direct.markers().frequency[g]) << g;
        EXPECT_EQ(over.frequencies().classOf[g], direct.frequencies().classOf[g]) << g;
        for (int k = 0; k < kStates * kStates; ++k)
            ASSERT_EQ(over.transitions().into(g)[k], direct.transitions().into(g)[k]) << g;
    }
    for (int s = 0; s < kStates; ++s)
        EXPECT_EQ(over.transitions().logInitial()[s], direct.transitions().logInitial()[s]);
    // Views: the reference holds none of the tables' per-marker columns itself.
    EXPECT_EQ(over.markers().frequency.data(), tables.frequency.data());
    EXPECT_EQ(over.transitions().matrices().data()->data(), tables.matrices.data());

    testing::SmallSample sample(direct.markers(), 11);
    sample.plant(direct.markers(), 1, 40, 70, 1);
    sample.plant(direct.markers(), 2, 20, 60, 3);
    const auto calls = [&](const LikelihoodReference& reference) {
        std::vector<double> found;
        for (const HmmCall& call :
             CallSampleLikelihood(reference, sample.lrr.data(), sample.baf.data(), 0, 3, {},
                                  testing::kTestCalibration))
            found.insert(found.end(), {double(call.span.chr), double(call.span.first),
                                       double(call.span.last), call.llr, call.expected});
        return found;
    };
    const std::vector<double> found = calls(direct);
    EXPECT_EQ(found.size(), 10u);  // both planted CNVs
    EXPECT_EQ(calls(over), found);
}

}  // namespace
}  // namespace arraycnv
