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
        const std::string name = (random() % 2 == 0 ? "rs" : "cnvi") + std::to_string(random() % 60000);
        const MarkerPlace place{1 + i % 22, i};
        if (i % 3 == 0) {
            const auto [entry, added] = places.insert_or_assign(name, place);
            EXPECT_EQ(added, expected.count(name) == 0) << name;
            if (added) order.push_back(name);
            expected[name] = place;
            EXPECT_EQ(entry->second.index, i);
        } else {
            const auto [entry, added] = places.try_emplace(name, place);
            EXPECT_EQ(added, expected.count(name) == 0) << name;
            if (added) order.push_back(name);
            expected.try_emplace(name, place);
            EXPECT_EQ(entry->first, name);
        }
    }
    ASSERT_EQ(places.size(), expected.size());
    std::size_t k = 0;
    for (const auto& [name, place] : places) {
        ASSERT_EQ(name, order[k++]);
        EXPECT_EQ(place.index, expected.at(name).index) << name;
    }
    for (const auto& [name, place] : expected) {
        const auto found = places.find(name);
        ASSERT_NE(found, places.end()) << name;
        EXPECT_EQ(found->second.chr, place.chr) << name;
        EXPECT_EQ(found->second.index, place.index) << name;
    }
    for (const char* absent : {"", "rs", "rs60000", "cnvi-1", "RS1"})
        EXPECT_EQ(places.find(absent), places.end()) << absent;
}

TEST(MarkerPlaces, IndexingAddsADefaultPlaceAndClearEmpties) {
    MarkerPlaces places;
    EXPECT_EQ(places.find("rs1"), places.end());
    places.reserve(1000);
    places["rs1"] = MarkerPlace{3, 7};
    EXPECT_EQ(places["rs2"].chr, 0);
    EXPECT_EQ(places.size(), 2u);
    EXPECT_EQ(places.find("rs1")->second.index, 7);
    places.clear();
    EXPECT_TRUE(places.empty());
    EXPECT_EQ(places.find("rs1"), places.end());
    places["rs1"].chr = 5;
    EXPECT_EQ(places.find("rs1")->second.chr, 5);
}

}  // namespace
}  // namespace arraycnv
