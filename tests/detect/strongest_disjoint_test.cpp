/*
 * Feeds small lists of scored marker spans to StrongestDisjoint and compares what comes back with
 * a list worked out by hand. Kept supplies the three callables the selection runs on: a score, an
 * overlap test and an order by first marker. Candidates are given in input order, which decides
 * ties, while the expected spans are sorted by position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detect/strongest_disjoint.h"

namespace arraycnv {
namespace {

struct Span {
    int first;
    int last;
    int score;
    bool operator==(const Span& o) const {
        return first == o.first && last == o.last && score == o.score;
    }
};

std::vector<Span> Kept(const std::vector<Span>& spans) {
    // Both ends belong to a span: {0, 9} and {9, 12} overlap because 0 <= 12 and 9 <= 9, while {0,
    // 9} and {10, 19} do not.
    return StrongestDisjoint(
        spans, [](const Span& s) { return s.score; },
        [](const Span& a, const Span& b) { return a.first <= b.last && b.first <= a.last; },
        [](const Span& a, const Span& b) { return a.first < b.first; });
}

TEST(StrongestDisjoint, KeepsTheStrongestOfOverlappingCallsInOrderOfPosition) {
    struct Case {
        std::string name;
        std::vector<Span> spans;
        std::vector<Span> kept;
    };
    const std::vector<Case> cases = {
        {"weaker overlapping call dropped", {{0, 9, 5}, {5, 14, 7}}, {{5, 14, 7}}},
        {"sharing one end marker is overlapping", {{0, 9, 7}, {9, 12, 5}}, {{0, 9, 7}}},
        {"adjacent calls both kept, by position",
         {{10, 19, 7}, {0, 9, 5}},
         {{0, 9, 5}, {10, 19, 7}}},
        {"tie keeps the earlier candidate", {{5, 14, 6}, {0, 9, 6}}, {{5, 14, 6}}},
        // The middle call loses to the left one; then the right one is free to stay.
        {"a dropped call blocks nothing",
         {{0, 9, 9}, {8, 20, 8}, {15, 30, 7}},
         {{0, 9, 9}, {15, 30, 7}}},
        {"no calls", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Kept(c.spans), c.kept) << c.name;
}

}  // namespace
}  // namespace arraycnv
