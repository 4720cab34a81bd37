/*
 * Tests carriers against phenotype labels and measures how far a set of p-values is inflated.
 * TestAssociations first takes the observed counts, odds ratio and exact p-values of each status
 * vector, then shuffles one shared copy of the labels again and again and hands it to a
 * PermutedTest per vector. The inflation functions are a separate path: ExactNullMedianChiSquare
 * works out the median expected of discrete tests, which GenomicInflation can take as its
 * denominator. Both turn p-values into chi-square values with ChiSquareOfP.
 */
#include "cohort/case_control.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "cohort/fisher_test.h"

namespace arraycnv {
namespace {

FisherPValues TestTable(const CarrierCounts& c) {
    return FisherExactTest(c.caseCarriers, c.cases - c.caseCarriers, c.controlCarriers,
                           c.controls - c.controlCarriers);
}

// One test under shuffled labels: only the labelled samples it tests count, and where it
// tests every labelled sample the margins stay as observed, so that the p-value of each
// count of case carriers is worked out once.
class PermutedTest {
public:
    // Shuffling moves labels only among labelled samples, so the index lists built here from the
    // first labels hold for every later shuffle.
    PermutedTest(const std::vector<std::int8_t>& status, const std::vector<std::int8_t>& labels,
                 const CarrierCounts& observed)
        : observed_(observed) {
        for (std::size_t s = 0; s < status.size(); ++s) {
            if (labels[s] == kNoPhenotype) continue;
            if (status[s] == kUntested)
                everyTested_ = false;
            else
                tested_.push_back(s);
            if (status[s] == kCarrier) carriers_.push_back(s);
        }
        // Case carriers can number from 0 to all carriers, hence one slot more than there are
        // carriers.
        if (everyTested_) pOfCaseCarriers_.assign(carriers_.size() + 1, -1.0);
    }

    double pUnder(const std::vector<std::int8_t>& labels) {
        CarrierCounts c = observed_;
        c.caseCarriers = 0;
        for (std::size_t s : carriers_) c.caseCarriers += labels[s] == kCase;
        // Carriers without a phenotype were left out of carriers_, so whoever is not a case is a
        // control.
        c.controlCarriers = static_cast<int>(carriers_.size()) - c.caseCarriers;
        if (everyTested_) {
            double& p = pOfCaseCarriers_[static_cast<std::size_t>(c.caseCarriers)];
            // A p-value is never negative, so -1 can mark a count whose table has not been tested
            // yet.
            if (p < 0.0) p = TestTable(c).p;
            return p;
        }
        // With untested samples the shuffle moves case labels between tested and untested ones, so
        // the margins change each time and no p-value can be reused.
        c.cases = 0;
        for (std::size_t s : tested_) c.cases += labels[s] == kCase;
        c.controls = static_cast<int>(tested_.size()) - c.cases;
        return TestTable(c).p;
    }

private:
    CarrierCounts observed_;
    bool everyTested_ = true;
    std::vector<std::size_t> tested_;
    std::vector<std::size_t> carriers_;
    std::vector<double> pOfCaseCarriers_;  // by case carriers, -1 until worked out
};

// The 1-degree chi-square value whose upper tail is p: z^2 for erfc(z / sqrt 2) = p.
double ChiSquareOfP(double p) {
    if (p >= 1.0) return 0.0;
    // Bisection on z: erfc falls as z grows, so a tail still above p moves the lower bound up. For
    // p = 0.05 it closes in on z = 1.96 and returns about 3.84. At z = 40 erfc has underflowed to
    // 0, so even p = 0 gives a finite value.
    double low = 0.0, high = 40.0;
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (low + high);
        if (std::erfc(mid / std::sqrt(2.0)) > p)
            low = mid;
        else
            high = mid;
    }
    return low * low;
}

// Shuffles the labels of the labelled samples in place (Fisher-Yates).
void ShuffleLabels(std::vector<std::int8_t>& labels, const std::vector<std::size_t>& labelled,
                   std::mt19937_64& rng) {
    for (std::size_t i = labelled.size(); i > 1; --i) {
        // The generator's raw output is fixed by the C++ standard, while
        // std::uniform_int_distribution may differ between libraries; the remainder keeps the
        // results of a seed the same everywhere.
        const std::size_t j = static_cast<std::size_t>(rng() % i);
        std::swap(labels[labelled[i - 1]], labels[labelled[j]]);
    }
}

}  // namespace

CarrierCounts CountCarriers(const std::vector<std::int8_t>& status,
                            const std::vector<std::int8_t>& labels) {
    CarrierCounts c;
    for (std::size_t s = 0; s < status.size(); ++s) {
        if (status[s] == kUntested || labels[s] == kNoPhenotype) continue;
        const bool carrier = status[s] == kCarrier;
        // Any label other than kCase and kNoPhenotype counts as a control.
        if (labels[s] == kCase) {
            ++c.cases;
            c.caseCarriers += carrier;
        } else {
            ++c.controls;
            c.controlCarriers += carrier;
        }
    }
    return c;
}

double OddsRatio(const CarrierCounts& c) {
    double a = c.caseCarriers, b = c.cases - c.caseCarriers, x = c.controlCarriers,
           d = c.controls - c.controlCarriers;
    // Without this an empty cell would give 0 or a division by zero. With 3 carriers in 10 cases
    // and 0 in 20 controls the cells become 3.5, 7.5, 0.5 and 20.5, and the ratio about 19.1.
    if (a == 0 || b == 0 || x == 0 || d == 0) a += 0.5, b += 0.5, x += 0.5, d += 0.5;
    return a * d / (b * x);
}

std::vector<AssociationResult> TestAssociations(
    const std::vector<std::vector<std::int8_t>>& statuses, const std::vector<std::int8_t>& labels,
    int permutations, std::uint64_t seed) {
    std::vector<AssociationResult> results(statuses.size());
    std::vector<PermutedTest> tests;
    for (std::size_t t = 0; t < statuses.size(); ++t) {
        results[t].counts = CountCarriers(statuses[t], labels);
        results[t].oddsRatio = OddsRatio(results[t].counts);
        const FisherPValues p = TestTable(results[t].counts);
        results[t].p = p.p;
        results[t].midP = p.midP;
        // Appended for every status vector in turn, so tests[t] and results[t] belong together.
        tests.emplace_back(statuses[t], labels, results[t].counts);
    }
    std::vector<std::size_t> labelled;
    for (std::size_t s = 0; s < labels.size(); ++s)
        if (labels[s] != kNoPhenotype) labelled.push_back(s);
    // Each permutation shuffles the previous one further; the numbers of cases and controls stay
    // the same throughout, and labels itself is left as given.
    std::vector<std::int8_t> shuffled = labels;
    std::vector<int> asExtreme(statuses.size(), 0);
    std::mt19937_64 rng(seed);
    for (int k = 0; k < permutations; ++k) {
        ShuffleLabels(shuffled, labelled, rng);
        // The factor 1 + 1e-7 counts a p-value that equals the observed one but for rounding as
        // being as extreme.
        for (std::size_t t = 0; t < tests.size(); ++t)
            asExtreme[t] += tests[t].pUnder(shuffled) <= results[t].p * (1.0 + 1e-7);
    }
    // The observed labelling counts as one of the permutations, so the result is never 0: 4 hits
    // in 999 give 5 / 1000 = 0.005, and no permutations give 1.
    for (std::size_t t = 0; t < statuses.size(); ++t)
        results[t].permutationP = (1.0 + asExtreme[t]) / (1.0 + permutations);
    return results;
}

bool HasCarriersForInflation(const CarrierCounts& c, int minCount) {
    const int carriers = c.caseCarriers + c.controlCarriers;
    return carriers >= minCount && c.cases + c.controls - carriers >= minCount;
}

double ExactNullMedianChiSquare(const std::vector<CarrierCounts>& tests) {
    if (tests.empty()) return kChiSquareMedian;
    std::vector<NullMidP> mixture;
    for (const CarrierCounts& c : tests)
        for (const NullMidP& t :
             FisherMidPNull(c.cases, c.caseCarriers + c.controlCarriers, c.cases + c.controls))
            mixture.push_back(t);
    std::sort(mixture.begin(), mixture.end(),
              [](const NullMidP& a, const NullMidP& b) { return a.midP < b.midP; });
    // The least mid-p-value the mixture reaches half its weight at; tables below the
    // smallest probability kept weigh nothing, so the weight is the kept tables'.
    double total = 0.0;
    for (const NullMidP& t : mixture) total += t.probability;
    double weight = 0.0;
    for (const NullMidP& t : mixture) {
        weight += t.probability;
        // The chi-square value only falls as p rises, so the median mid-p-value maps straight to
        // the median chi-square value.
        if (weight >= 0.5 * total) return ChiSquareOfP(t.midP);
    }
    return ChiSquareOfP(mixture.back().midP);
}

InflationEstimate GenomicInflation(std::vector<double> pValues, double nullMedian) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Written as a negation so that a NaN null median is caught too.
    if (pValues.empty() || !(nullMedian > 0.0)) return {nan, nan, nan};
    std::vector<double> chi;
    for (double p : pValues) chi.push_back(ChiSquareOfP(p));
    std::sort(chi.begin(), chi.end());
    const std::size_t n = chi.size();
    const double median = n % 2 ? chi[n / 2] : 0.5 * (chi[n / 2 - 1] + chi[n / 2]);
    // Ranks (1-based) n/2 -/+ 1.96 sqrt(n) / 2, kept within the tests.
    const double halfWidth = 0.98 * std::sqrt(static_cast<double>(n));
    const auto rank = [n](double r) {
        return static_cast<std::size_t>(std::clamp(r, 1.0, static_cast<double>(n)));
    };
    // For n = 100 the half width is 9.8, giving ranks 40 and 60; for n = 4 the lower rank comes to
    // 0 and is raised to 1.
    const std::size_t low = rank(std::floor(0.5 * n - halfWidth));
    const std::size_t high = rank(std::ceil(0.5 * n + halfWidth));
    return {median / nullMedian, chi[low - 1] / nullMedian, chi[high - 1] / nullMedian};
}

}  // namespace arraycnv
