// The fast duplication detector against its plain step-by-step form (plain_duplication.h),
// on random chromosomes with awkward values and on chromosomes shaped like real ones.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "detect/duplication.h"
#include "detect/duplication_fixture.h"
#include "detect/haplotype.h"
#include "detect/local_search.h"
#include "detect/plain_duplication.h"
#include "detect/segment_scan.h"

namespace arraycnv {
namespace {

using testing::DuplicationChromosome;
using testing::RandomChromosome;

// Comparing bits is stricter than ==, since 0.0 and -0.0 differ here. Two not-a-number values
// match whatever their bits, as == would never accept them.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Repacks a fixture in the field order of the plain form, so both implementations work from the
// same chromosome.
testing::plain::Inputs PlainInputs(const DuplicationChromosome& c) {
    return {c.lrr, c.baf, c.genotypes, c.popBAF, c.zScoreTable, c.ncpBAFMean, c.corLDStd};
}

// A chromosome like a sample's: panel frequencies from the panel, BAF around the clusters of
// the sample's genotypes (a third and two thirds in duplications), LRR of unit spread raised
// by `raise` in duplications, smooth model tables and LD correlations that follow the
// haplotypes' r. Duplications of 5 to 60 markers, so long regions and re-scans arise.
DuplicationChromosome SampleLikeChromosome(int n, unsigned seed, float raise) {
    // The linked genotype panel is kept from here, while the signals and LD values are overwritten
    // below.
    DuplicationChromosome c = RandomChromosome(n, seed);
    std::mt19937 rng(seed * 7 + 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<int> copies(n, 2);
    // Starts lie at least 90 markers apart and a duplication is shorter than 60, so two never
    // touch. Stopping at start + 60 < n keeps the last one inside the chromosome.
    for (int start = 15 + static_cast<int>(unit(rng) * 30); start + 60 < n;
         start += 90 + static_cast<int>(unit(rng) * 150)) {
        const int length = 5 + static_cast<int>(unit(rng) * 55);
        for (int i = start; i < start + length; ++i) copies[i] = 3;
    }
    for (int i = 0; i < n; ++i) {
        int b = 0, called = 0;
        for (int s = 0; s < kPanelSize; ++s)
            if (IsCalled(c.genotypes[i][s])) b += c.genotypes[i][s], ++called;
        // With no called sample the frequency is -1, which avoids 0 / 0; the allele draws below
        // then use 0.5.
        c.popBAF[i] = called > 0 ? static_cast<float>(b) / static_cast<float>(2 * called) : -1.0f;
        const double p = c.popBAF[i] < 0 ? 0.5 : c.popBAF[i];
        int bAlleles = 0;
        // Each copy is B with probability p. Two copies give centres 0, 1/2 and 1; three give 0,
        // 1/3, 2/3 and 1.
        for (int k = 0; k < copies[i]; ++k) bAlleles += unit(rng) < p;
        const double centre = static_cast<double>(bAlleles) / copies[i];
        const double sd = (centre == 0.0 || centre == 1.0) ? 0.016 : 0.04;
        // Noise around a homozygous centre falls outside 0..1 about half the time, so clamping
        // yields many values of exactly 0 or 1.
        c.baf[i] = static_cast<float>(std::clamp(centre + sd * normal(rng), 0.0, 1.0));
        c.lrr[i] = static_cast<float>(normal(rng) + (copies[i] == 3 ? raise : 0.0));
    }
    // A bell of height 1 at the centre that drops to about 0.37 at a distance of 0.05.
    const auto bump = [](double b, double centre) {
        const double d = (b - centre) / 0.05;
        return std::exp(-d * d);
    };
    // Rows are BAF in thousandths. The score is about 2.2 near 1/3 and 2/3, -1.8 at 0.5 and -0.3
    // at 0 or 1; the frequency shifts it by at most 0.1.
    for (int row = 0; row < 1001; ++row) {
        for (int col = 0; col < 99; ++col) {
            const double b = row / 1000.0, p = (col + 1.5) / 100.0;
            c.zScoreTable[row][col] = static_cast<float>(
                2.5 * (bump(b, 1.0 / 3) + bump(b, 2.0 / 3)) - 1.5 * bump(b, 0.5) - 0.3 +
                0.2 * (p - 0.5));
        }
    }
    for (int col = 0; col < 99; ++col) {
        const double p = (col + 1.5) / 100.0;
        c.ncpBAFMean[col] = static_cast<float>(0.3 + 6.0 * p * (1.0 - p));
    }
    // The loops below reach only triples with a + b + d < 100, so the rest of the table keeps this
    // value.
    for (int k = 0; k < kLdTableSize; ++k) c.corLDStd[k] = -2.0f;
    for (int a = 0; a < 100; ++a) {
        for (int b = 0; a + b < 100; ++b) {
            for (int d = 0; a + b + d < 100; ++d) {
                // Each index is a haplotype frequency in hundredths, taken at the middle of its
                // bin. For a = 25, b = 10, d = 15 the frequencies are 0.255, 0.105, 0.155 and
                // 0.485, r is about 0.455, and entry 251015 gets about 0.364.
                const double h0 = (a + 0.5) / 100, h1 = (b + 0.5) / 100, h2 = (d + 0.5) / 100;
                // The bin middles can add up to 1.005 when a + b + d = 99, so the fourth frequency
                // is held at 0.
                const double h3 = std::max(0.0, 1.0 - h0 - h1 - h2);
                const double p1 = h2 + h3, p2 = h1 + h3;
                const double var = p1 * (1 - p1) * p2 * (1 - p2);
                if (var <= 0) continue;
                const double r = (h0 * h3 - h1 * h2) / std::sqrt(var);
                c.corLDStd[10000 * a + 100 * b + d] = static_cast<float>(0.8 * r);
            }
        }
    }
    return c;
}

// Checks the pairwise estimate against the plain form for all 1600 ordered marker pairs, then
// feeds the same counts to the batch function and expects the same bits.
TEST(PlainDuplication, HaplotypeEstimatesMatchTheEmStepsBitForBit) {
    // Random panels with few and many samples, missing calls, monomorphic and all-
    // heterozygous markers, compared in both marker orders.
    std::mt19937 rng(5);
    GenotypeMatrix panel(40, kPanelSize, 0);
    for (int i = 0; i < 40; ++i) {
        // Kinds 5 to 7 fall through to the last branch: random genotypes with about 2% missing.
        const int kind = i % 8;
        for (int s = 0; s < kPanelSize; ++s) {
            const int code = static_cast<int>(rng() % 3);
            panel[i][s] = kind == 0   ? 1
                          : kind == 1 ? 0
                          : kind == 2 ? (rng() % 40 == 0 ? code : kMissingGenotype)
                          : kind == 3 ? (rng() % 2 == 0 ? 2 : kMissingGenotype)
                          : kind == 4 ? static_cast<std::uint8_t>(rng() % 7 == 0 ? 1 : 0)
                                      : (rng() % 50 == 0 ? kMissingGenotype : code);
        }
    }
    panel[39][0] = 2;  // one sample off a monomorphic row
    // Counts pairs whose plain estimate is not a number, to prove that the panel reaches that
    // case.
    int notANumber = 0;
    std::vector<GenotypePairCounts> tables;
    std::vector<std::array<float, 4>> wanted;
    for (int r1 = 0; r1 < 40; ++r1) {
        for (int r2 = 0; r2 < 40; ++r2) {
            const Vector<float> got = EstimateHaplotypeFreq(panel, r1, r2);
            const std::array<float, 4> want = testing::plain::Haplotypes(panel, r1, r2);
            for (int k = 0; k < 4; ++k)
                ASSERT_TRUE(SameFloat(got[k], want[k])) << r1 << "," << r2 << " entry " << k;
            notANumber += std::isnan(want[0]);
            // Counts and expected values are pushed in step, so entry t of one belongs to entry t
            // of the other.
            tables.push_back(CountGenotypePairs(panel, r1, r2));
            wanted.push_back(want);
        }
    }
    EXPECT_GT(notANumber, 0);
    // The estimates a window makes many at a time, with a remainder made one by one.
    tables.pop_back(), wanted.pop_back();
    // Dropping one pair leaves 1599 tables, an odd number, so no even batch width divides it.
    std::vector<std::array<float, 4>> together(tables.size());
    HaplotypeFreqFromCounts(tables, together);
    for (std::size_t t = 0; t < tables.size(); ++t)
        for (int k = 0; k < 4; ++k)
            ASSERT_TRUE(SameFloat(together[t][k], wanted[t][k])) << "table " << t << " entry " << k;
}

TEST(PlainDuplication, LocalSearchMatchesOnSampleLikeAndAwkwardChromosomes) {
    struct Case {
        const char* what;
        DuplicationChromosome c;
    };
    const Case cases[] = {
        {"awkward values", RandomChromosome(300, 41)},
        {"sample-like", SampleLikeChromosome(300, 42, 1.0f)},
    };
    for (const Case& k : cases) {
        // One searcher serves all windows of a chromosome, so anything a search left behind that
        // altered a later one would show up as a mismatch.
        LocalDuplicationSearch searcher(k.c.baf, k.c.lrr, k.c.tables());
        std::mt19937 rng(99);
        int selected = 0;
        for (int first = 0; first < k.c.lrr.dim(); first += 7) {
            // Windows hold 1 to 19 markers and are cut at the chromosome's last marker. Some are
            // shorter than minLen, which covers that case too.
            const int last = std::min(first + static_cast<int>(rng() % 19), k.c.lrr.dim() - 1);
            const int minLen = 1 + static_cast<int>(rng() % 6);
            // About one search in five gets a tight limit of minLen to minLen + 9 instead of 20.
            const int maxLen = rng() % 5 == 0 ? minLen + static_cast<int>(rng() % 10) : 20;
            const LocalSearchResult got = searcher.search(first, last, minLen, maxLen, 1.5);
            const std::array<int, 4> want = testing::plain::LocalSearch(PlainInputs(k.c), first,
                                                                        last, minLen, maxLen, 1.5);
            EXPECT_EQ((std::array<int, 4>{got.first, got.last, got.lrrScore, got.score}), want)
                << k.what << " " << first << ".." << last << " lengths " << minLen << ".."
                << maxLen;
            // Counts results above the four million that DuplicationCandidates requires; without a
            // few of these, the two forms might agree merely on finding nothing.
            selected += want[3] > 4000000;
        }
        EXPECT_GT(selected, 3) << k.what;
    }
}

TEST(PlainDuplication, DetectorMatchesOnManyChromosomes) {
    int rows = 0, longRows = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (const int minLen : {1, 3, 7}) {
            // The chromosome is rebuilt for each minLen, so the raises below are added once and do
            // not pile up.
            DuplicationChromosome c = seed % 2 == 0 ? RandomChromosome(700, seed)
                                                    : SampleLikeChromosome(900, seed, 1.4f);
            if (seed % 2 == 0) {
                // Long raised stretches, so strong candidates form long regions.
                for (int i = 200; i < 260; ++i) c.lrr[i] += 1.8f;
                // This stretch starts 11 markers after the previous one ends, within the 15 that
                // LongRegions bridges, so the two can join into one region.
                for (int i = 270; i < 300; ++i) c.lrr[i] += 2.2f;
            }
            const Matrix<int> got = DetectDuplicationSingleSubjectWithoutHaplotype(
                c.lrr, c.baf, minLen, 20, c.genotypes, c.popBAF, c.zScoreTable, c.ncpBAFMean,
                c.corLDStd, 1.5f, 5.8f);
            const testing::plain::Table want = testing::plain::Detect(PlainInputs(c), minLen, 20,
                                                                      1.5f, 5.8f);
            const std::string where = "seed " + std::to_string(seed) + " minLen " +
                                      std::to_string(minLen);
            // The row count must stop the test on a mismatch, because the loop below indexes want
            // by the rows of got.
            ASSERT_EQ(got.num_rows(), static_cast<int>(want.size())) << where;
            ASSERT_EQ(got.num_cols(), 4) << where;
            for (int i = 0; i < got.num_rows(); ++i) {
                EXPECT_EQ((std::array<int, 4>{got[i][0], got[i][1], got[i][2], got[i][3]}),
                          want[static_cast<std::size_t>(i)])
                    << where << " row " << i;
                // With a maximum length of 20 the first scan's windows hold at most 19 markers, so
                // a longer row must come from a re-scan.
                longRows += got[i][1] - got[i][0] + 1 > 19;
            }
            rows += got.num_rows();
        }
    }
    // These totals guard against a pass in which both detectors return few or no rows.
    EXPECT_GT(rows, 40);
    EXPECT_GT(longRows, 2) << "re-scanned segments longer than the first scan's windows";
}

}  // namespace
}  // namespace arraycnv
