/*
 * Tests saving a loaded reference as a cache image and getting it back. One helper fills a store
 * and its tables with a few telling values; the round trip writes them, reads them into an empty
 * pair under the same key, then expects a refusal for another key, a missing file, plain text and
 * two spoiled copies of the image. The remaining tests check that keys follow file contents and
 * that a failed write ends in a false return.
 */
#include "store/reference_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

struct Loaded {
    Intensity store;
    LoadedTables tables;
};

void Fill(Loaded& r) {
    r.store.InitialIntensity();
    // With 23 slots a chromosome number from 1 to 22 is its own index, and slot 0 stays at zero.
    r.store.markerCount = Vector<int>(23, 0);
    r.store.markerCount[2] = 2;
    // Has to follow the count above: the offsets are computed from it, and the round trip expects
    // the total of 2 in chrStart[23].
    r.store.chrStart = ChromosomeOffsets(r.store.markerCount);
    r.store.markerName[2].resize(2);
    r.store.markerName[2][0] = "rs9";
    r.store.markerName[2][1] = "cn1";
    r.store.markerPosition[2] = Vector<int>(2, 0);
    r.store.markerPosition[2][1] = 77;
    r.store.markerPlace["rs9"] = {2, 0};
    r.store.markerPlace["cn1"] = {2, 1};
    r.store.zScoreTable = Matrix<float>(2, 3, 0.25f);
    r.store.pSegmentTable = Matrix<float>(1, 1, 1e-7f);
    r.store.corLDStd = Vector<float>(5, -2.0f);
    r.store.ncpBAFMean = Vector<float>(3, 1.5f);
    r.tables.pDelTable = Matrix<float>(201, 8, 0.5f);
    r.tables.pDupTable = Matrix<float>(201, 8, 0.25f);
    r.tables.genotypes[2] = GenotypeMatrix(2, kPanelSize, 1);
    r.tables.genotypes[2][1][299] = kMissingGenotype;
}

TEST(ReferenceCache, RoundTripsAndRefusesStaleForeignOrDamagedImages) {
    TempDir dir;
    Loaded original;
    Fill(original);
    const std::string path = dir.file("ref.cache");
    ASSERT_TRUE(WriteReferenceCache(path, "key A", original.store, original.tables));

    Loaded back;
    ASSERT_TRUE(LoadReferenceCache(path, "key A", back.store, back.tables));
    EXPECT_EQ(back.store.markerName[2][1], "cn1");
    EXPECT_EQ(back.store.markerPosition[2][1], 77);
    EXPECT_EQ(back.store.chrOfMarker("cn1"), 2);
    EXPECT_EQ(back.store.indexOfMarker("cn1"), 1);
    EXPECT_EQ(back.store.chrStart[23], 2);
    // The test never calls InitialIntensity on back, so the label must be there without its help;
    // at() throws if it is missing.
    EXPECT_EQ(back.store.chrNumberOfLabel.at("22"), 22);
    EXPECT_EQ(back.store.corLDStd[4], -2.0f);
    // The last cell of the 201 by 8 table, which would be wrong if the two p-value tables were
    // swapped.
    EXPECT_EQ(back.tables.pDupTable[200][7], 0.25f);
    EXPECT_EQ(back.tables.genotypes[2][1][299], kMissingGenotype);
    EXPECT_EQ(back.tables.genotypes[2][0][0], 1);

    // The refused loads share this one pair, so the final check on chrStart covers them all.
    Loaded refused;
    EXPECT_FALSE(LoadReferenceCache(path, "key B", refused.store, refused.tables));  // stale
    EXPECT_FALSE(LoadReferenceCache(dir.file("absent"), "key A", refused.store, refused.tables));
    WriteFile(dir.file("foreign"), "not a cache at all, just some text of a reasonable length");
    EXPECT_FALSE(LoadReferenceCache(dir.file("foreign"), "key A", refused.store, refused.tables));

    const std::string bytes = ReadFile(path);
    std::string damaged = bytes;
    // Flipping one bit keeps the file size, so only a check of the contents can expose it.
    damaged[damaged.size() / 2] ^= 0x40;
    WriteFile(dir.file("damaged"), damaged);
    EXPECT_FALSE(LoadReferenceCache(dir.file("damaged"), "key A", refused.store, refused.tables));
    WriteFile(dir.file("short"), bytes.substr(0, bytes.size() - 3));
    EXPECT_FALSE(LoadReferenceCache(dir.file("short"), "key A", refused.store, refused.tables));
    EXPECT_EQ(refused.store.chrStart.dim(), 0);  // nothing taken from a refused image
}

TEST(ReferenceCache, KeyFollowsEverySourceFile) {
    TempDir dir;
    WriteFile(dir.file("a"), "1 2 3\n");
    WriteFile(dir.file("b"), "4 5 6\n");
    const std::vector<std::string> sources = {dir.file("a"), dir.file("b")};
    const auto key = ReferenceKey(sources);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(ReferenceKey(sources), key);
    WriteFile(dir.file("b"), "4 5 7\n");  // same size, other content
    EXPECT_NE(ReferenceKey(sources), key);
    // One missing source means no key at all, not a key made from the others.
    EXPECT_FALSE(ReferenceKey({dir.file("a"), dir.file("missing")}).has_value());
    EXPECT_NE(CachePath(dir.path(), sources), CachePath(dir.path(), {dir.file("a")}));
}

TEST(ReferenceCache, UnwritableLocationOnlyCostsTheSpeedUp) {
    Loaded original;
    Fill(original);
    // A folder cannot be made under a plain file, whoever runs the test.
    const TempDir dir;
    testing::WriteFile(dir.file("plain"), "");
    EXPECT_FALSE(WriteReferenceCache(dir.file("plain/cache/x.cache"), "k", original.store,
                                     original.tables));
}

}  // namespace
}  // namespace arraycnv
