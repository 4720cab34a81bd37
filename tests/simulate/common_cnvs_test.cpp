/*
 * Checks that common CNVs reach a cohort at their drawn frequencies, first through the library and
 * then through the command-line simulator. The library test draws the CNVs, deals them out to
 * samples with CommonCnvCarriers and tallies the result with CountAlleles. It compares exact
 * allele counts, since the number of alleles is fixed by the frequency and the cohort size and
 * only the carriers are random. The command-line test recomputes the frequency column of the
 * written table from its allele column, and expects trios to be refused.
 */
#include "simulate/common_cnvs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv {
namespace {

// Entry c is the first marker of chromosome c and entry c + 1 ends it, so starts[23] closes
// chromosome 22. With 20000 per chromosome, starts[1] is 0, starts[2] is 20000 and starts[23] is
// 440000. Entry 0 is a filler.
std::vector<int> EvenStarts(int perChromosome) {
    std::vector<int> starts(24, 0);
    for (int c = 1; c <= 23; ++c) starts[c] = (c - 1) * perChromosome;
    return starts;
}

// Per common CNV, the alleles the cohort carries (two for copy number 0 or 4), and how many of
// its carriers are among the first half of the samples.
struct CarriedAlleles {
    std::vector<int> alleles, carriersInFirstHalf, carriers;
};
// Matches a carried CNV to its common one by chromosome and first marker, then adds to that CNV's
// totals. It also checks the direction: even indexes are deletions and odd ones duplications, the
// alternation the test below asserts for the drawn CNVs.
CarriedAlleles CountAlleles(const std::vector<CommonCnv>& common,
                            const std::vector<std::vector<PlantedCnv>>& carried) {
    CarriedAlleles counts{std::vector<int>(common.size()), std::vector<int>(common.size()),
                          std::vector<int>(common.size())};
    for (std::size_t k = 0; k < carried.size(); ++k)
        for (const PlantedCnv& c : carried[k])
            for (std::size_t i = 0; i < common.size(); ++i)
                if (c.chr == common[i].place.chr && c.first == common[i].place.first) {
                    EXPECT_TRUE(i % 2 == 0 ? (c.cn == 0 || c.cn == 1) : (c.cn == 3 || c.cn == 4))
                        << c.cn;
                    // Copy numbers 0 and 4 mean both chromosomes carry the change, hence two
                    // alleles from one carrier.
                    counts.alleles[i] += c.cn == 0 || c.cn == 4 ? 2 : 1;
                    ++counts.carriers[i];
                    // Doubling k avoids a rounded half: of 37 samples, k = 0 to 18 count as the
                    // first half, because 2 x 18 = 36 is below 37.
                    counts.carriersInFirstHalf[i] += 2 * k < carried.size();
                }
    return counts;
}

TEST(CommonCnvs, CohortCarriesExactlyEachFrequencysShareOfItsAlleles) {
    const std::vector<CommonCnv> common = DrawCommonCnvs(EvenStarts(20000), PlantingSettings{}, 6,
                                                         3);
    ASSERT_EQ(common.size(), 6u);
    for (std::size_t i = 0; i < common.size(); ++i) {
        EXPECT_EQ(common[i].place.cn, i % 2 == 0 ? 1 : 3);
        EXPECT_GE(common[i].frequency, kLeastCommonFrequency);
        EXPECT_LE(common[i].frequency, kGreatestCommonFrequency);
    }
    // The expected count is frequency x 2 x samples, rounded: 0.1234 x 1000 = 123.4 gives 123. In
    // the next check 0.015625 is a power of two, so 2.5 is an exact tie and really tests the
    // rounding rule.
    EXPECT_EQ(CommonCnvAlleles(0.1234, 500), 123);  // 123.4
    EXPECT_EQ(CommonCnvAlleles(0.015625, 80), 3);   // 2.5, away from zero
    for (const int samples : {37, 500}) {
        const auto carried = CommonCnvCarriers(common, 3, samples);
        ASSERT_EQ(carried.size(), static_cast<std::size_t>(samples));
        const CarriedAlleles counts = CountAlleles(common, carried);
        for (std::size_t i = 0; i < common.size(); ++i)
            EXPECT_EQ(counts.alleles[i], CommonCnvAlleles(common[i].frequency, samples)) << i;
        // Drawn from the seed: the same again, a cohort of the same draws.
        const auto again = CommonCnvCarriers(common, 3, samples);
        for (std::size_t k = 0; k < carried.size(); ++k) {
            ASSERT_EQ(carried[k].size(), again[k].size()) << k;
            for (std::size_t j = 0; j < carried[k].size(); ++j)
                EXPECT_EQ(carried[k][j].cn, again[k][j].cn) << k;
        }
    }
    // Carriers spread over the whole cohort, not its first samples.
    const CarriedAlleles counts = CountAlleles(common, CommonCnvCarriers(common, 3, 2000));
    // The bounds are strict, so a CNV with no carriers fails here too, as 0 > 0 is false.
    for (std::size_t i = 0; i < common.size(); ++i) {
        EXPECT_GT(counts.carriersInFirstHalf[i], 0.4 * counts.carriers[i]) << i;
        EXPECT_LT(counts.carriersInFirstHalf[i], 0.6 * counts.carriers[i]) << i;
    }
}

TEST(CommonCnvs, SimulatorWritesTheTableAndRefusesTrios) {
    testing::TempDir dir;
    // The command runs inside the temporary directory, so the relative names configfile and sim
    // resolve there.
    const std::string simulate = std::string(ARRAYCNV_BIN_DIR) + "/simulate/arraycnv-simulate";
    testing::WriteTinyReference(dir.path(), {2000, 2000});
    const auto r = testing::RunCommand(
        simulate +
            " --reference configfile --out sim --samples 40 --cnvs 2 "
            "--max-length 30 --common-cnvs 4",
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string table = testing::ReadFile(dir.file("sim/common_cnvs.tsv"));
    EXPECT_EQ(
        table.substr(0, table.find('\n')),
        "chr\tfirst_marker\tlast_marker\tstart\tend\ttype\tmarkers\tfrequency\tcarriers\talleles");
    // Five newlines are the header and four rows, the last row ending in a newline as well.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 5);
    // The frequency is the cohort's own: its alleles over 2 x 40.
    std::istringstream rows(table.substr(table.find('\n') + 1));
    std::string chr, first, last, start, end, type, markers, frequency;
    int carriers = 0, alleles = 0, read = 0;
    while (rows >> chr >> first >> last >> start >> end >> type >> markers >> frequency >>
           carriers >> alleles) {
        // Compared as text, so the number of decimals is checked too: 7 alleles of 80 must read
        // 0.0875.
        char expected[16];
        std::snprintf(expected, sizeof expected, "%.4f", alleles / 80.0);
        EXPECT_EQ(frequency, expected) << first;
        EXPECT_LE(carriers, alleles);
        ++read;
    }
    // A malformed row would end the extraction loop quietly; this count makes that a failure.
    EXPECT_EQ(read, 4);
    const auto trios = testing::RunCommand(
        simulate + " --reference configfile --out t --trios 2 --common-cnvs 4", dir.path());
    EXPECT_EQ(trios.status, 1);
    EXPECT_NE(trios.err.find("--common-cnvs is for unrelated samples"), std::string::npos)
        << trios.err;
}

}  // namespace
}  // namespace arraycnv
