#include "builder/training_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "builder/plink_fixture.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;
using testing::WritePlinkSet;

// Training genotype file lines: name -> codes.
std::map<std::string, std::vector<std::string>> ReadPanel(const std::string& path) {
    std::map<std::string, std::vector<std::string>> panel;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, code;
        fields >> name;
        while (fields >> code) panel[name].push_back(code);
    }
    return panel;
}

MarkerMap SmallMap(const std::vector<std::string>& names, const std::vector<double>& pfb) {
    MarkerMap map;
    for (std::size_t i = 0; i < names.size(); ++i) {
        map.name.push_back(names[i]);
        map.chr.push_back(1);
        map.pos.push_back(static_cast<int>(100 * (i + 1)));
        map.pfb.push_back(pfb[i]);
    }
    return map;
}

constexpr PlinkCall kAA = PlinkCall::kHomozygousFirst;
constexpr PlinkCall kAG = PlinkCall::kHeterozygous;
constexpr PlinkCall kGG = PlinkCall::kHomozygousSecond;
constexpr PlinkCall kNone = PlinkCall::kMissing;

// 200 samples: sample s has calls pattern[s % 4] at each variant.
TEST(WriteCohortPanel, CodesCountTheAlleleThatAgreesWithTheMap) {
    TempDir dir;
    const std::vector<PlinkCall> mostlySecond = {kGG, kGG, kAG, kNone};  // G frequency 5/6
    std::vector<std::vector<PlinkCall>> calls(3, std::vector<PlinkCall>(200));
    for (int s = 0; s < 200; ++s)
        for (int v = 0; v < 3; ++v) calls[v][s] = mostlySecond[s % 4];
    WritePlinkSet(dir.file("cohort"), {"rs1", "rs2", "rs3"}, calls);

    // rs1: the map says B is rare, so B is A; rs2: B is G; rs3: map has no frequency, so the
    // second allele G; rs4: not in the cohort; cn5: copy-number probe.
    const MarkerMap map = SmallMap({"rs1", "rs2", "rs3", "rs4", "cn5"},
                                   {0.2, 0.8, kUnknownPfb, 0.5, 2.0});
    PlinkSet cohort(dir.file("cohort"));
    ProgressBar quiet("", 1, false);
    std::unique_ptr<NullGenotypes> nulls;
    const CohortPanel summary = WriteCohortPanel(dir.file("panel"), map, cohort, 1, 10, quiet,
                                                 &nulls);
    EXPECT_EQ(summary.cohortSamples, 200);
    EXPECT_EQ(summary.panelSamples, 200);
    EXPECT_EQ(summary.mapSnps, 4);
    EXPECT_EQ(summary.matchedSnps, 3);
    EXPECT_EQ(summary.secondAlleleB, 2);
    ASSERT_NE(nulls, nullptr);

    const auto panel = ReadPanel(dir.file("panel"));
    ASSERT_EQ(panel.size(), 5u);
    for (const auto& [name, codes] : panel) ASSERT_EQ(codes.size(), 300u) << name;
    // Panel columns keep .fam order: column s is sample s.
    const std::vector<std::string> asFirst = {"0", "0", "1", "9"}, asSecond = {"2", "2", "1", "9"};
    for (int s = 0; s < 200; ++s) {
        EXPECT_EQ(panel.at("rs1")[s], asFirst[s % 4]) << s;
        EXPECT_EQ(panel.at("rs2")[s], asSecond[s % 4]) << s;
        EXPECT_EQ(panel.at("rs3")[s], asSecond[s % 4]) << s;
    }
    for (int s = 0; s < 300; ++s) {
        EXPECT_EQ(panel.at("rs4")[s], "9");
        EXPECT_EQ(panel.at("cn5")[s], "9");
        if (s >= 200) {
            EXPECT_EQ(panel.at("rs1")[s], "9");
        }
    }
}

TEST(WriteCohortPanel, ChoosesASeededSubsetOfALargeCohort) {
    TempDir dir;
    constexpr int kSamples = 450;
    std::vector<std::vector<PlinkCall>> calls(1, std::vector<PlinkCall>(kSamples));
    // Sample s is heterozygous when s is odd: the panel's codes reveal which samples it holds.
    for (int s = 0; s < kSamples; ++s) calls[0][s] = s % 2 ? kAG : kAA;
    WritePlinkSet(dir.file("cohort"), {"rs1"}, calls);
    const MarkerMap map = SmallMap({"rs1"}, {kUnknownPfb});
    ProgressBar quiet("", 1, false);
    auto panelOf = [&](std::uint64_t seed) {
        PlinkSet cohort(dir.file("cohort"));
        WriteCohortPanel(dir.file("panel"), map, cohort, seed, 5, quiet, nullptr);
        return ReadPanel(dir.file("panel")).at("rs1");
    };
    const auto first = panelOf(1);
    ASSERT_EQ(first.size(), 300u);
    int heterozygous = 0;
    for (const std::string& code : first) heterozygous += code == "1";
    EXPECT_NEAR(heterozygous, 150, 20);
    EXPECT_EQ(panelOf(1), first);
    EXPECT_NE(panelOf(2), first);
}

TEST(PlinkSet, RejectsSetsItCannotRead) {
    TempDir dir;
    const std::string prefix = dir.file("bad");
    WriteFile(prefix + ".fam", "F I 0 0 1 -9\nF J 0 0 1 -9\n");
    WriteFile(prefix + ".bim", "1 rs1 0 100 A G\n");
    struct Case {
        std::string bed;
        const char* message;
    };
    const Case cases[] = {
        {std::string{0x6c, 0x1b, 0x00, 0x00}, "individual-major"},
        {std::string{'P', 'K', 0x01, 0x00}, "is not a PLINK .bed file"},
        {std::string{0x6c, 0x1b, 0x01, 0x00, 0x00},
         "holds 5 bytes; 1 variants of 2 samples need 4"},
    };
    for (const Case& c : cases) {
        WriteFile(prefix + ".bed", c.bed);
        try {
            PlinkSet set(prefix);
            ADD_FAILURE() << c.message;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(PlinkSet(dir.file("absent")), InputError);
}

TEST(WriteCohortPanel, RefusesACohortSharingNoSnpWithTheMap) {
    TempDir dir;
    WritePlinkSet(dir.file("cohort"), {"rs7"}, {std::vector<PlinkCall>(200, kAG)});
    const MarkerMap map = SmallMap({"rs1", "rs2", "cn3"}, {0.5, 0.5, 2.0});
    PlinkSet cohort(dir.file("cohort"));
    ProgressBar quiet("", 1, false);
    try {
        WriteCohortPanel(dir.file("panel"), map, cohort, 1, 1, quiet, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
        EXPECT_NE(
            std::string(e.what()).find("None of the marker map's 2 SNPs is in the PLINK cohort"),
            std::string::npos)
            << e.what();
    }
}

// The .bed bytes as PLINK writes them, spelled out rather than built from PlinkCall: per
// sample two bits, the first sample in the lowest bits; 00 two copies of the .bim's first
// allele, 01 missing, 10 heterozygous, 11 two copies of the second allele.
TEST(WriteCohortPanel, ReadsPlinkBitCodesAndOrientsThemByTheMap) {
    TempDir dir;
    const std::string prefix = dir.file("cohort");
    constexpr int kSamples = 200;
    std::string fam;
    for (int s = 0; s < kSamples; ++s) fam += "F" + std::to_string(s) + " I 0 0 1 -9\n";
    WriteFile(prefix + ".fam", fam);
    WriteFile(prefix + ".bim", "1 rs1 0 100 A G\n1 rs2 0 200 C T\n1 rs3 0 300 A G\n");
    // rs1 and rs2: samples 4k hold 00, the others 11 (second allele at 3/4); rs3: 00 01 10 11.
    std::string bed = {0x6c, 0x1b, 0x01};
    bed += std::string(kSamples / 4, static_cast<char>(0xFC));
    bed += std::string(kSamples / 4, static_cast<char>(0xFC));
    bed += std::string(kSamples / 4, static_cast<char>(0xE4));
    WriteFile(prefix + ".bed", bed);

    // rs1: the map's B is rare, so B is the first allele; rs2: B is the second; rs3: no map
    // frequency, so B is the second allele.
    const MarkerMap map = SmallMap({"rs1", "rs2", "rs3"}, {0.25, 0.75, kUnknownPfb});
    PlinkSet cohort(prefix);
    ProgressBar quiet("", 1, false);
    WriteCohortPanel(dir.file("panel"), map, cohort, 1, 1, quiet, nullptr);
    const auto panel = ReadPanel(dir.file("panel"));
    const std::vector<std::string> rs1 = {"2", "0", "0", "0"}, rs2 = {"0", "2", "2", "2"},
                                   rs3 = {"0", "9", "1", "2"};
    for (int s = 0; s < kSamples; ++s) {
        EXPECT_EQ(panel.at("rs1")[s], rs1[s % 4]) << s;
        EXPECT_EQ(panel.at("rs2")[s], rs2[s % 4]) << s;
        EXPECT_EQ(panel.at("rs3")[s], rs3[s % 4]) << s;
    }
}

TEST(WriteSimulatedPanel, PanelFrequenciesTrackTheMap) {
    const MarkerMap map = SynthesizeMarkerMap(4000, 3);
    Rng rng(5);
    const HaplotypeMosaic mosaic(map, MosaicSettings{}, rng);
    TempDir dir;
    ProgressBar quiet("", 1, false);
    WriteSimulatedPanel(dir.file("panel"), mosaic, 7, quiet);
    const auto panel = ReadPanel(dir.file("panel"));
    ASSERT_EQ(static_cast<int>(panel.size()), map.size());
    double sumMap = 0, sumPanel = 0, sumMap2 = 0, sumPanel2 = 0, sumCross = 0, n = 0;
    for (int g = 0; g < map.size(); ++g) {
        const std::vector<std::string>& codes = panel.at(map.name[g]);
        ASSERT_EQ(codes.size(), 300u);
        if (IsCopyNumberProbe(map.name[g])) {
            for (const std::string& c : codes) ASSERT_EQ(c, "9");
            continue;
        }
        double b = 0;
        for (const std::string& c : codes) b += std::stoi(c);
        const double f = b / 600, p = map.pfb[g];
        sumMap += p, sumPanel += f, sumMap2 += p * p, sumPanel2 += f * f, sumCross += p * f, n += 1;
    }
    // 30 founders give each marker's frequency a spread of about sqrt(p (1 - p) / 30).
    const double cov = sumCross / n - sumMap / n * sumPanel / n;
    const double r = cov / std::sqrt((sumMap2 / n - sumMap / n * sumMap / n) *
                                     (sumPanel2 / n - sumPanel / n * sumPanel / n));
    EXPECT_GT(r, 0.85);
    EXPECT_NEAR(sumPanel / n, sumMap / n, 0.01);
}

}  // namespace
}  // namespace arraycnv
