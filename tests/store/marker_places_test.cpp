/*
 * Checks the name-to-place table against std::map under the same insertions, and then its
 * behaviour when indexed and cleared. The long test feeds both containers the same random names,
 * so lookups, the added flags and the order of first insertion can be compared after the table has
 * grown many times. The records are then opened again through View, which must answer like the
 * table that owns them.
 */
#include "store/marker_places.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace arraycnv {
namespace {

TEST(MarkerPlaces, FindsWhatAnOrderedMapHoldsThroughEveryGrowth) {
    // Names like a map's, many sharing long prefixes, some added twice.
    std::mt19937 random(3);
    MarkerPlaces places;
    std::map<std::string, MarkerPlace> expected;
    std::vector<std::string> order;  // names in the order they were first added
    for (int i = 0; i < 50000; ++i) {
        // Some longer than an entry holds in place.
        const std::string name = std::string(random() % 7 == 0 ? "GSA-exm-ilmnseq_" : "") +
                                 (random() % 2 == 0 ? "rs" : "cnvi") +
                                 std::to_string(random() % 60000);
        // The index is the step number, so a stored place tells which insertion it came from.
        const MarkerPlace place{1 + i % 22, i};
        // One step in three overwrites an existing place; the others must leave it alone and hand
        // back the older entry.
        if (i % 3 == 0) {
            const auto [entry, added] = places.insert_or_assign(name, place);
            EXPECT_EQ(added, expected.count(name) == 0) << name;
            if (added) order.push_back(name);
            expected[name] = place;
            EXPECT_EQ(entry->index, i);
        } else {
            const auto [entry, added] = places.try_emplace(name, place);
            EXPECT_EQ(added, expected.count(name) == 0) << name;
            if (added) order.push_back(name);
            expected.try_emplace(name, place);
            EXPECT_EQ(entry->index, expected.at(name).index) << name;
        }
    }
    ASSERT_EQ(places.size(), expected.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        // Overwriting a place does not move its name, so position k still holds the k-th distinct
        // name added.
        ASSERT_EQ(places.nameAt(k), order[k]);
        EXPECT_EQ(places.placeAt(k).index, expected.at(order[k]).index) << order[k];
    }
    // The same answers from the table as it lies in memory, read in place.
    const MarkerPlaces view = MarkerPlaces::View(places.records());
    for (const MarkerPlaces* table : {static_cast<const MarkerPlaces*>(&places), &view}) {
        for (const auto& [name, place] : expected) {
            const MarkerPlace* found = table->find(name);
            ASSERT_NE(found, nullptr) << name;
            EXPECT_EQ(found->chr, place.chr) << name;
            EXPECT_EQ(found->index, place.index) << name;
        }
        // Near misses: the empty name, a bare prefix, the number just past the largest generated
        // (59999), another case and a name with too many digits.
        for (const char* absent : {"", "rs", "rs60000", "cnvi-1", "RS1", "rs1234567890123456789"})
            EXPECT_EQ(table->find(absent), nullptr) << absent;
    }
}

TEST(MarkerPlaces, IndexingAddsADefaultPlaceAndClearEmpties) {
    MarkerPlaces places;
    EXPECT_EQ(places.find("rs1"), nullptr);
    places.reserve(1000);
    places["rs1"] = MarkerPlace{3, 7};
    // Reading through the index also adds the name, which is why the size below is 2.
    EXPECT_EQ(places["rs2"].chr, 0);
    EXPECT_EQ(places.size(), 2u);
    EXPECT_EQ(places.find("rs1")->index, 7);
    places.clear();
    EXPECT_TRUE(places.empty());
    EXPECT_EQ(places.find("rs1"), nullptr);
    places["rs1"].chr = 5;
    EXPECT_EQ(places.find("rs1")->chr, 5);
}

}  // namespace
}  // namespace arraycnv
