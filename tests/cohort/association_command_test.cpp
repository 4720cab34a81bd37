/*
 * Checks the case-control statistics from the bottom up: Fisher's exact test with its mid-p,
 * carrier counting, permutation p-values, and the genomic inflation measured against the tests'
 * own discrete null. Expected values come from small tables that can be worked by hand, or from
 * the exact test itself. The last test runs the whole tool on a cohort of four samples and reads
 * back its table, messages and plot.
 */
#include "cohort/association_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cohort/case_control.h"
#include "cohort/fisher_test.h"
#include "cohort_test_calls.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

TEST(FisherTest, TwoSidedAndMidPValuesOfKnownTables) {
    // With margins of 4 the tables weigh 1, 16, 36, 16 and 1 over 70. p adds those no likelier
    // than the observed; mid-p takes off half the weight of those just as likely. For 3/1/1/3 that
    // is 34/70 less half of 32/70.
    const struct {
        int a, b, c, d;
        double p, midP;
    } cases[] = {
        // The tea-tasting table: 3 of 4 right; p = (1 + 16 + 16 + 1) / 70.
        {3, 1, 1, 3, 34.0 / 70.0, 34.0 / 70.0 - 16.0 / 70.0},
        {4, 0, 0, 4, 2.0 / 70.0, 1.0 / 70.0},
        {2, 2, 2, 2, 1.0, 1.0 - 0.5 * 36.0 / 70.0},
        {0, 0, 0, 0, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        const FisherPValues p = FisherExactTest(c.a, c.b, c.c, c.d);
        EXPECT_NEAR(p.p, c.p, 1e-12) << c.a << c.b << c.c << c.d;
        EXPECT_NEAR(p.midP, c.midP, 1e-12) << c.a << c.b << c.c << c.d;
    }
    // Asymmetric margins: the tables no likelier than the observed, from both tails.
    EXPECT_NEAR(FisherExactP(10, 2, 1, 11), 0.00064419360, 1e-11);
}

TEST(CaseControl, CountsSkipUntestedAndUnlabelledSamplesAndPermutationsRepeat) {
    const std::vector<std::int8_t> labels = {kCase,    kCase,    kCase,       kControl,
                                             kControl, kControl, kNoPhenotype};
    const std::vector<std::int8_t> status = {kCarrier,    kCarrier, kUntested, kNonCarrier,
                                             kNonCarrier, kCarrier, kCarrier};
    // The third sample is untested and the seventh has no phenotype, so five count: 2 carriers
    // among 2 cases, 1 carrier among 3 controls.
    const CarrierCounts c = CountCarriers(status, labels);
    EXPECT_EQ(c.caseCarriers, 2);
    EXPECT_EQ(c.cases, 2);
    EXPECT_EQ(c.controlCarriers, 1);
    EXPECT_EQ(c.controls, 3);
    EXPECT_DOUBLE_EQ(OddsRatio(c), 2.5 * 2.5 / (0.5 * 1.5));  // a zero cell: 0.5 added to each
    const auto first = TestAssociations({status}, labels, 200, 7);
    const auto again = TestAssociations({status}, labels, 200, 7);
    EXPECT_EQ(first[0].permutationP, again[0].permutationP);
    // 1/201 is the least value 200 permutations can give, when none is as extreme as the data;
    // five samples are too few for that.
    EXPECT_GT(first[0].permutationP, 1.0 / 201.0);
    EXPECT_DOUBLE_EQ(first[0].p, FisherExactP(2, 0, 1, 2));
}

TEST(CaseControl, StrongEnrichmentHasTheLeastPermutationP) {
    std::vector<std::int8_t> labels, status;
    for (int s = 0; s < 200; ++s) {
        labels.push_back(s < 100 ? kCase : kControl);
        // Carriers are 34 of the 100 cases (0, 3, ... 99) and 5 of the 100 controls (100, 120, ...
        // 180).
        status.push_back((s < 100 ? s % 3 == 0 : s % 20 == 0) ? kCarrier : kNonCarrier);
    }
    const auto r = TestAssociations({status}, labels, 999, 1);
    EXPECT_LT(r[0].p, 1e-4);
    // None of the 999 permutations is as extreme: (0 + 1) / (999 + 1).
    EXPECT_DOUBLE_EQ(r[0].permutationP, 1.0 / 1000.0);
}

TEST(GenomicInflation, ExactNullOfEachTableMatchesTheTest) {
    // Margins: cases, carriers, samples; the probabilities of the tables by top-left cell.
    const struct {
        int cases, carriers, n;
        std::vector<double> probability;
    } margins[] = {
        {4, 4, 8, {1 / 70.0, 16 / 70.0, 36 / 70.0, 16 / 70.0, 1 / 70.0}},
        // C(3, x) C(7, 5 - x) / C(10, 5), x from 2 to 5 (at most 3 non-carriers among cases).
        {5, 3, 10, {21 / 252.0, 105 / 252.0, 105 / 252.0, 21 / 252.0}},
        {0, 0, 0, {1.0}},
    };
    for (const auto& m : margins) {
        const std::vector<NullMidP> null = FisherMidPNull(m.cases, m.carriers, m.n);
        ASSERT_EQ(null.size(), m.probability.size()) << m.cases << m.carriers << m.n;
        // The fewest cases that can carry: if cases and carriers together outnumber the samples,
        // the excess must be both. Here it is 0 each time, as 5 + 3 - 10 is negative.
        const int low = std::max(0, m.cases + m.carriers - m.n);
        for (std::size_t i = 0; i < null.size(); ++i) {
            const int a = low + static_cast<int>(i);
            EXPECT_NEAR(null[i].probability, m.probability[i], 1e-12) << m.n << " " << a;
            // The other three cells follow from the margins. For 5 cases, 3 carriers, 10 samples
            // and a = 1 they are 4, 2 and 3.
            EXPECT_NEAR(
                null[i].midP,
                FisherExactTest(a, m.cases - a, m.carriers - a, m.n - m.cases - m.carriers + a)
                    .midP,
                1e-12)
                << m.n << " " << a;
        }
    }
    // Tables of negligible probability are left out: 2 of 2,000 cases and 2 of 2,000 controls
    // carry, so every table is kept; of 1,000 carriers most tails are not.
    EXPECT_EQ(FisherMidPNull(2000, 4, 4000).size(), 5u);
    // Between 0 and 1,000 cases can carry here, 1,001 tables in all.
    EXPECT_LT(FisherMidPNull(2000, 1000, 4000).size(), 400u);
}

TEST(GenomicInflation, DiscreteTestsAgainstTheirOwnNullMedian) {
    // Two carriers among 500 cases and 500 controls: half the null tables split them 1/1, of
    // mid-p 0.75, so a cohort of such regions has median chi-square 0.10, a fifth of the
    // continuous median, with no inflation at all.
    const CarrierCounts two{1, 500, 1, 500};
    const double split = FisherExactTest(1, 499, 1, 499).midP;
    // The 1/1 table has probability 500 * 500 / C(1000, 2), about 0.5005, and mid-p is 1 less half
    // of that, 0.7497; hence the wide tolerance.
    EXPECT_NEAR(split, 0.75, 0.001);
    EXPECT_LT(GenomicInflation({split}).lambda, 0.3);
    EXPECT_NEAR(GenomicInflation({split}, ExactNullMedianChiSquare({two, two})).lambda, 1.0, 1e-9);
    // Each test weighs alike, by its tables' probabilities: with the 4 of 8 table beside it,
    // half the mixture lies at or below the 2/2 split's 52/70.
    const CarrierCounts tea{2, 4, 2, 4};
    // From the low chi-squares up, the 1/1 table adds 0.5005 / 2 and the 2/2 table 36/70 / 2, in
    // all 0.507. The half is passed at the 2/2 table, so its mid-p is the median.
    EXPECT_NEAR(GenomicInflation({52.0 / 70.0}, ExactNullMedianChiSquare({two, tea})).lambda, 1.0,
                1e-9);
    // With no tables given the null median is that of the continuous distribution, where mid-p 0.5
    // lies.
    EXPECT_NEAR(GenomicInflation({0.5}, ExactNullMedianChiSquare({})).lambda, 1.0, 1e-6);
    EXPECT_NEAR(GenomicInflation({1.0, 0.5, 0.0455}).lambda, 1.0, 1e-6);  // the median alone
    EXPECT_TRUE(std::isnan(GenomicInflation({}).lambda));
    EXPECT_TRUE(std::isnan(GenomicInflation({0.5}, 0.0).lambda));
}

TEST(GenomicInflation, IntervalNarrowsWithTheTests) {
    // Evenly spread p-values: lambda 1, the interval about it, narrower for more tests.
    double width[2];
    for (const int n : {101, 10001}) {
        std::vector<double> p;
        // n is odd, so the middle p-value is exactly one half: 51/102 for 101 tests.
        for (int i = 1; i <= n; ++i) p.push_back(i / (n + 1.0));
        const InflationEstimate e = GenomicInflation(p);
        EXPECT_NEAR(e.lambda, 1.0, 1e-6) << n;
        EXPECT_LT(e.low, 0.9999) << n;
        EXPECT_GT(e.high, 1.0001) << n;
        // The comparison is the index: 0 for 101 tests, 1 for 10,001.
        width[n > 1000] = e.high - e.low;
    }
    EXPECT_GT(width[0], 0.8);  // 101 regions leave lambda anywhere in some 0.6-1.6
    EXPECT_LT(width[1], 0.1);
}

TEST(GenomicInflation, RegionsNeedCarriersAndNonCarriers) {
    // Carriers and non-carriers must each reach the minimum over both groups together. 3 + 2
    // carriers reach 5 and 2 + 2 do not; 48 + 47 carriers leave 5 non-carriers of 100, 49 + 47
    // only 4.
    const struct {
        CarrierCounts counts;
        int minCount;
        bool counted;
    } cases[] = {
        {{2, 50, 2, 50}, 5, false},   {{3, 50, 2, 50}, 5, true}, {{48, 50, 47, 50}, 5, true},
        {{49, 50, 47, 50}, 5, false}, {{0, 50, 0, 50}, 0, true}, {{1, 50, 0, 50}, 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasCarriersForInflation(c.counts, c.minCount), c.counted)
            << c.counts.caseCarriers << "+" << c.counts.controlCarriers << " >= " << c.minCount;
}

TEST(AssociationTool, TestsRegionsGenesAndBurdenAndRefusesUnknownSamples) {
    testing::TempDir dir;
    std::string vcf =
        "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ta\tb\tc\td\n";
    // Samples a and b carry the deletion, c does not, and d has no genotype, so it is left out of
    // this region's controls. POS is the base before the event, so the table's row starts at 1000.
    vcf +=
        "chr1\t999\tDEL_1\tN\t<DEL>\t.\tPASS\tSVTYPE=DEL;END=3000\tGT:CN\t0/1:1\t1/1:0\t0/0:2\t./"
        ".\n";
    vcf +=
        "chr1\t199999\tDUP_2\tN\t<DUP>\t.\tPASS\tSVTYPE=DUP;END=400000\tGT\t0/0\t0/0\t0/1\t0/0\n";
    testing::WriteFile(dir.file("cohort.vcf"), vcf);
    // The last column is the phenotype, 2 for cases and 1 for controls: a and b against c and d.
    testing::WriteFile(dir.file("cohort.fam"),
                       "f a 0 0 1 2\nf b 0 0 2 2\nf c 0 0 1 1\nf d 0 0 1 1\n");
    // No call meets G2, so the table has no row for it. G1 starts at 2000 counted from 0, printed
    // as 2001.
    testing::WriteFile(dir.file("genes.bed"), "chr1\t2000\t2500\tG1\nchr1\t500000\t600000\tG2\n");
    const auto r = testing::RunCohort(
        "association --vcf cohort.vcf --pheno cohort.fam --genes genes.bed "
        "--permutations 10 --min-carriers 1 --plot plot.svg -o table.tsv",
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("over the 2 regions with at least 1 carriers and non-carriers"),
              std::string::npos)
        << r.err;
    std::vector<std::string> rows;
    std::istringstream in(testing::ReadFile(dir.file("table.tsv")));
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = testing::TabFields(line);
        rows.push_back(f[0] + " " + f[1] + "-" + f[2] + " " + f[3] + " " + f[4] + " " + f[5] + "/" +
                       f[6] + " " + f[7] + "/" + f[8] + " " + f[12]);
    }
    // The deletion has p 1/3, one of the C(3, 2) ways to choose two carriers among three tested
    // samples. In the burden row d counts, so it is 2 of the C(4, 2) = 6 ways, both tails. The
    // sizes, 2,001 and 200,001 bases, choose the burden rows.
    EXPECT_EQ(
        rows,
        (std::vector<std::string>{
            "chr start-end type name case_carriers/cases control_carriers/controls p",
            "chr1 1000-3000 DEL DEL_1 2/2 0/1 0.3333", "chr1 200000-400000 DUP DUP_2 0/2 1/2 1",
            "chr1 2001-2500 gene G1 2/2 0/1 0.3333", ". 0-99999 burden under_100kb 2/2 0/2 0.3333",
            ". 100000-499999 burden 100kb_500kb 0/2 1/2 1",
            ". 500000-999999 burden 500kb_1mb 0/2 0/2 1",
            ". 1000000-1099511627775 burden over_1mb 0/2 0/2 1"}));
    // Both panels draw the two region rows, neither the gene nor the burden rows.
    const std::string svg = testing::ReadFile(dir.file("plot.svg"));
    EXPECT_TRUE(svg.starts_with("<svg ")) << svg.substr(0, 80);
    std::size_t circles = 0;
    for (std::size_t at = svg.find("<circle"); at != std::string::npos;
         at = svg.find("<circle", at + 1))
        ++circles;
    EXPECT_EQ(circles, 4u);
    // By default neither region has the carriers for the inflation: the QQ panel is empty.
    const auto fewCarriers = testing::RunCohort(
        "association --vcf cohort.vcf --pheno cohort.fam --plot few.svg -o few.tsv", dir.path());
    ASSERT_EQ(fewCarriers.status, 0) << fewCarriers.err;
    EXPECT_NE(fewCarriers.err.find("no genomic inflation: no region has at least 5 carriers"),
              std::string::npos)
        << fewCarriers.err;
    const std::string few = testing::ReadFile(dir.file("few.svg"));
    std::size_t fewCircles = 0;
    for (std::size_t at = few.find("<circle"); at != std::string::npos;
         at = few.find("<circle", at + 1))
        ++fewCircles;
    // The other panel still draws both regions.
    EXPECT_EQ(fewCircles, 2u);
    testing::WriteFile(dir.file("pheno.txt"), "a 2\nzz 1\n");
    const auto unknown = testing::RunCohort("association --vcf cohort.vcf --pheno pheno.txt",
                                            dir.path());
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("pheno.txt:2: sample zz is not in the VCF"), std::string::npos)
        << unknown.err;
    testing::WriteFile(dir.file("pheno.txt"), "a 3\n");
    EXPECT_NE(testing::RunCohort("association --vcf cohort.vcf --pheno pheno.txt", dir.path())
                  .err.find("pheno.txt:1: phenotype '3': expected 2 (case), 1 (control), 0 or -9"),
              std::string::npos);
}

}  // namespace
}  // namespace arraycnv
