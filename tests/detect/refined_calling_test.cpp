#include "detect/refined_calling.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "detect/chromosome_calling.h"
#include "detect/refine_fixture.h"
#include "detect/segment_fixture.h"

namespace arraycnv {
namespace {

using testing::FlatDuplicationChromosome;
using testing::Rows;
using testing::Runs;
using testing::StoredWindowScore;

// The refine mode is the boundary stage and then the single-marker test: a 3-marker
// duplication that the plain detectors report (its LRR score is above 6, so it is kept
// without a local search) and that no window improves must still go through the test. The
// reference builder calibrates the refine p-value tables with this same function.
TEST(CallChromosomeRefined, EndsWithTheSingleMarkerTest) {
    struct Case {
        std::string name;
        float a, b, c;    // LRR at markers 50, 51, 52
        float frequency;  // -1: no informative marker
        float z;          // BAF z-score of every informative marker
        bool kept;
    };
    // 7, 2.7, 2.7 scores 12.4 / sqrt 3 (7.16) but 5.4 / sqrt 2 (3.82) without the 7.
    const std::vector<Case> cases = {
        {"made by one outlier: dropped", 7, 2.7f, 2.7f, -1, 0, false},
        {"uniform: kept", 4.2f, 4.2f, 4.2f, -1, 0, true},
        {"one outlier, BAF evidence: kept", 7, 2.7f, 2.7f, 0.5f, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector<float> lrr = Runs({{50, 0}, {1, c.a}, {1, c.b}, {1, c.c}, {47, 0}});
        // BAF 0.5 everywhere: no homozygous run, so no one-copy deletion either.
        const FlatDuplicationChromosome chromosome(lrr, c.frequency, c.z);
        const ChromosomeReference ref{chromosome.genotypes, chromosome.popBAF,
                                      chromosome.zScoreTable, chromosome.ncpBAFMean,
                                      chromosome.corLDStd};
        const int score = StoredWindowScore(lrr, 50, 52);
        const std::vector<std::array<int, 4>> reported = {{50, 52, score, score}};
        ASSERT_EQ(Rows<4>(CallChromosome(lrr, chromosome.baf, 3, ref).duplication), reported);
        const ChromosomeCalls refined = CallChromosomeRefined(lrr, chromosome.baf, 3, ref);
        const std::vector<std::array<int, 4>> none;
        EXPECT_EQ(Rows<4>(refined.duplication), c.kept ? reported : none);
        EXPECT_EQ(refined.oneCopy.num_rows(), 0);
        EXPECT_EQ(refined.homozygous.num_rows(), 0);
    }
}

}  // namespace
}  // namespace arraycnv
