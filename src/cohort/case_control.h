#ifndef ARRAYCNV_COHORT_CASE_CONTROL_H
#define ARRAYCNV_COHORT_CASE_CONTROL_H

#include <cstdint>
#include <vector>

namespace arraycnv {

// Phenotype labels per sample: case, control, or none (not in the test).
inline constexpr std::int8_t kCase = 1;
inline constexpr std::int8_t kControl = 0;
inline constexpr std::int8_t kNoPhenotype = -1;

// Carrier status per sample: carrier, non-carrier, or not tested (a missing genotype).
inline constexpr std::int8_t kCarrier = 1;
inline constexpr std::int8_t kNonCarrier = 0;
inline constexpr std::int8_t kUntested = -1;

struct CarrierCounts {
    int caseCarriers = 0;
    int cases = 0;
    int controlCarriers = 0;
    int controls = 0;
};

// Cases and controls among the tested samples, and the carriers of each.
CarrierCounts CountCarriers(const std::vector<std::int8_t>& status,
                            const std::vector<std::int8_t>& labels);

// Odds ratio of carrying in cases against controls, with 0.5 added to every cell when one is 0.
double OddsRatio(const CarrierCounts& c);

struct AssociationResult {
    CarrierCounts counts;
    double oddsRatio = 0.0;
    double p = 1.0;     // Fisher's exact test, two-sided
    double midP = 1.0;  // its mid-p-value
    double permutationP =
        1.0;  // (1 + permutations with p at most the observed) / (1 + permutations)
};

// Tests every status vector against the labels, and against `permutations` shufflings of the
// labels among the labelled samples, the same shuffling for every test, drawn from a 64-bit
// Mersenne twister seeded with seed (the result is the same for the same seed everywhere).
std::vector<AssociationResult> TestAssociations(
    const std::vector<std::vector<std::int8_t>>& statuses, const std::vector<std::int8_t>& labels,
    int permutations, std::uint64_t seed);

// The 1-degree chi-square median, the genomic inflation's denominator for continuous tests.
inline constexpr double kChiSquareMedian = 0.4549364231195724;

// True when a test's table has at least minCount carriers and at least minCount non-carriers:
// fewer make a test whose few possible mid-p-values cannot spread over [0, 1].
bool HasCarriersForInflation(const CarrierCounts& c, int minCount);

// The median, over a set of tests, of the 1-degree chi-square quantile of their mid-p-values
// under the null: the median of the mixture of each test's exact null (FisherMidPNull of its
// margins, each test weighing alike). A discrete test's null mid-p-values are uniform on
// average, but their median departs from 1/2, the farther the fewer its carriers, so that this
// differs from kChiSquareMedian. kChiSquareMedian for no test.
double ExactNullMedianChiSquare(const std::vector<CarrierCounts>& tests);

// Genomic inflation of p-values (give mid-p-values of exact tests): the median of their
// 1-degree chi-square quantiles over nullMedian (kChiSquareMedian, or the tests' own
// ExactNullMedianChiSquare), with an approximate 95% interval: the same of the order
// statistics of ranks n/2 -/+ 0.98 sqrt(n) (the distribution-free interval of a median, for
// independent tests). NaN for no p-value or a null median of 0.
struct InflationEstimate {
    double lambda = 0.0;
    double low = 0.0;
    double high = 0.0;
};
InflationEstimate GenomicInflation(std::vector<double> pValues,
                                   double nullMedian = kChiSquareMedian);

}  // namespace arraycnv

#endif
