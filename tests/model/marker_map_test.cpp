#include "model/marker_map.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "text_io/input_error.h"
#include "reference_folder/sex_chromosome_map.h"
#include "store/intensity.h"
#include "support/test_files.h"
#include "tool/quiet_standard_error.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(ReadMarkerMapFile, KeepsAutosomesSortedByPlaceAndCountsWhatItDrops) {
    TempDir dir;
    WriteFile(dir.file("map.pfb"),
              "Name\tChr\tPosition\tPFB\r\n"
              "rs9\t2\t500\t0.5\r\n"
              "rs1\tchr1\t300\t0.25\r\n"
              "rs2\t1\t100\tNA\r\n"
              "rs3\tX\t50\t0.1\r\n"
              "SNP_A-1\t1\t60\t0.1\r\n"
              "cnvi01\t1\t300\t2\r\n"
              "rs1\t3\t10\t0.5\r\n"
              "\r\n");
    MarkerMapDrops drops;
    const MarkerMap map = ReadMarkerMapFile(dir.file("map.pfb"), &drops);
    EXPECT_EQ(map.name, (std::vector<std::string>{"rs2", "rs1", "cnvi01", "rs9"}));
    EXPECT_EQ(map.chr, (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(map.pos, (std::vector<int>{100, 300, 300, 500}));
    EXPECT_EQ(map.pfb, (std::vector<double>{kUnknownPfb, 0.25, 2.0, 0.5}));
    EXPECT_EQ(drops.otherChromosome, 1);
    EXPECT_EQ(drops.otherName, 1);
    EXPECT_EQ(drops.duplicateName, 1);
    const std::vector<int> starts = ChromosomeStarts(map);
    EXPECT_EQ(starts[1], 0);
    EXPECT_EQ(starts[2], 3);
    EXPECT_EQ(starts[3], 4);
    EXPECT_EQ(starts[23], 4);
}

// Maps of current arrays name markers any way; the rule `all` keeps them, counts them, and
// the map keeps each chromosome's label as the file wrote it.
TEST(ReadMarkerMapFile, RuleAllKeepsEveryNameAndTheMapsLabels) {
    TempDir dir;
    WriteFile(dir.file("map.pfb"),
              "Name\tChr\tPosition\tPFB\n"
              "kgp7\tchr2\t500\t0.5\n"
              "1:300-A-G\tchr1\t300\t0.25\n"
              "rs2\tchr1\t100\t0.4\n"
              "AX-11\tchrX\t50\t0.1\n"
              "GSA-rs5\tchr1\t200\t0.1\n");
    MarkerMapDrops drops;
    const MarkerMap all = ReadMarkerMapFile(dir.file("map.pfb"), &drops, MarkerNamingRule::All);
    EXPECT_EQ(all.name, (std::vector<std::string>{"rs2", "GSA-rs5", "1:300-A-G", "kgp7"}));
    EXPECT_EQ(drops.otherName, 0);
    EXPECT_EQ(drops.otherNameKept, 3);
    EXPECT_EQ(drops.otherChromosome, 1);
    EXPECT_EQ(ChromosomeLabel(all, 1), "chr1");
    EXPECT_EQ(ChromosomeLabel(all, 2), "chr2");
    EXPECT_EQ(ChromosomeLabel(all, 3), "3");

    const MarkerMap classic = ReadMarkerMapFile(dir.file("map.pfb"), &drops);
    EXPECT_EQ(classic.name, std::vector<std::string>{"rs2"});
    EXPECT_EQ(drops.otherName, 3);
    EXPECT_EQ(drops.otherNameKept, 0);
}

// Numbers 23-26 are X, Y, the X/Y pseudo-autosomal part and mitochondria on a human map coded
// by numbers alone; on a map that names X by letter or a chromosome above 26 (a dog map) every
// number is an autosome. Labels that are no number, X or Y are left out. A known count of
// autosomes (a built folder's map, all numbers) decides instead.
TEST(ReadMarkerMapFile, NumbersAbove22AreAutosomesUnlessTheMapUsesTheHumanCodes) {
    const struct {
        const char* labels;  // of the markers rs1, rs2, ... at positions 100, 200, ...
        int known;           // the count of autosomes given, 0 for none
        std::vector<int> chr;
        int autosomes;
        std::string sexChromosomes;  // of the markers kept apart, in order
        int dropped;                 // counted off the autosomes
    } cases[] = {
        {"1 23 24 25 26", 0, {1}, 22, "XY", 4},
        {"chr1 chr23 chr24", 0, {1}, 22, "XY", 2},
        {"1 23 24 X", 0, {1, 23, 24}, 24, "X", 1},
        {"1 23 27", 0, {1, 23, 27}, 27, "", 0},
        {"chr1 chr23 chr38 chrX chrUn_JH1 MT chrM", 0, {1, 23, 38}, 38, "X", 4},
        {"2 5", 0, {2, 5}, 22, "", 0},
        {"1 23 24 25", 25, {1, 23, 24, 25}, 25, "", 0},
        {"1 23 24 25", 22, {1}, 22, "XY", 3},
        {"1 3 30", 26, {1, 3}, 26, "", 1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels);
        std::string text = "Name\tChr\tPosition\tPFB\n";
        std::istringstream labels(c.labels);
        std::string label;
        for (int i = 1; labels >> label; ++i)
            text += "rs" + std::to_string(i) + "\t" + label + "\t" + std::to_string(100 * i) +
                    "\t0.5\n";
        WriteFile(dir.file("map.pfb"), text);
        MarkerMapDrops drops;
        SexChromosomeMarkers sex;
        const MarkerMap map = ReadMarkerMapFile(dir.file("map.pfb"), &drops,
                                                MarkerNamingRule::Classic, &sex, c.known);
        EXPECT_EQ(map.chr, c.chr);
        EXPECT_EQ(map.autosomes(), c.autosomes);
        EXPECT_EQ(std::string(sex.chr.begin(), sex.chr.end()), c.sexChromosomes);
        EXPECT_EQ(drops.otherChromosome, c.dropped);
        const std::vector<int> starts = ChromosomeStarts(map);
        ASSERT_EQ(starts.size(), static_cast<std::size_t>(c.autosomes) + 2);
        EXPECT_EQ(starts.back(), map.size());
    }
}

TEST(ReadMarkerMapFile, FaultsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"rs1 1 100 0.5\nrs2 1 1e5 0.5\n",
         "map.pfb:2: column 'Position': expected an integer, got '1e5'"},
        {"rs1 1 1.5e6 0.5\nrs2 1 200 0.5\n",
         "map.pfb:1: column 'Position': expected an integer, got '1.5e6'"},
        {"rs1 1 100 0.5\nrs2 1 200\n", "map.pfb:2: expected 4 fields"},
        {"rs1 1 100 0.5x\n", "map.pfb:1: column 'PFB': expected a number, got '0.5x'"},
        // "inf" would be written back as a frequency the caller's reader skips.
        {"rs1 1 100 0.5\nrs2 1 200 inf\n", "map.pfb:2: column 'PFB': expected a number, got 'inf'"},
        {"Name Chr Position PFB\nrs1 X 100 0.5\n", "holds no marker of an autosome"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteFile(dir.file("map.pfb"), c.text);
        try {
            ReadMarkerMapFile(dir.file("map.pfb"));
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ReadMarkerMapFile(dir.file("absent.pfb")), InputError);
}

TEST(MarkerMapFile, WrittenMapReadsBackUnchanged) {
    const MarkerMap map = SynthesizeMarkerMap(3000, 5);
    TempDir dir;
    WriteMarkerMapFile(dir.file("map.pfb"), map);
    const MarkerMap back = ReadMarkerMapFile(dir.file("map.pfb"));
    EXPECT_EQ(back.name, map.name);
    EXPECT_EQ(back.chr, map.chr);
    EXPECT_EQ(back.pos, map.pos);
    EXPECT_EQ(back.pfb, map.pfb);
}

TEST(MarkerMapFile, WrittenMapsKeepEveryByteOfTheNamesTheyRead) {
    using namespace std::string_literals;
    // Names are white-space separated, so a NUL is part of one and must survive the writers.
    TempDir dir;
    WriteFile(dir.file("in.pfb"), "rs1\0a\t1\t5\t0.5\nrs2\0b\tX\t7\t0.25\n"s);
    SexChromosomeMarkers sex;
    const MarkerMap map = ReadMarkerMapFile(dir.file("in.pfb"), nullptr, MarkerNamingRule::Classic,
                                            &sex);
    ASSERT_EQ(map.name, std::vector<std::string>{"rs1\0a"s});
    ASSERT_EQ(sex.name, std::vector<std::string>{"rs2\0b"s});
    WriteMarkerMapFile(dir.file("map.pfb"), map);
    WriteSexChromosomeMap(dir.file("map.sexchr.pfb"), sex);
    EXPECT_EQ(ReadMarkerMapFile(dir.file("map.pfb")).name, map.name);
    EXPECT_EQ(ReadSexChromosomeMap(dir.file("map.sexchr.pfb")).name, sex.name);
}

// The two readers split a line on the same white space, so a map written with form feeds,
// vertical tabs or a stray carriage return gives both the same markers (the simulator's
// truth is checked against the caller's reading).
TEST(ReadMarkerMapFile, SplitsLinesOnTheCallersWhiteSpace) {
    TempDir dir;
    WriteFile(dir.file("map.pfb"),
              "Name Chr Position PFB\n"
              "rs3\f1\v300\t0.5\r\r\n"
              "rs1 1\f100 0.25\n"
              "rs2\t2 \r 50\t0.75\n");
    const MarkerMap map = ReadMarkerMapFile(dir.file("map.pfb"));
    EXPECT_EQ(map.name, (std::vector<std::string>{"rs1", "rs3", "rs2"}));
    EXPECT_EQ(map.pos, (std::vector<int>{100, 300, 50}));
    Intensity store;
    store.InitialIntensity();
    {
        QuietStandardError quiet;
        store.readMAPFile(dir.file("map.pfb"));
    }
    std::vector<std::string> callers;
    for (int c = 1; c <= 2; ++c)
        for (int i = 0; i < store.markerCount[c]; ++i) callers.emplace_back(store.markerName[c][i]);
    EXPECT_EQ(callers, map.name);
}

TEST(SynthesizeMarkerMap, FollowsTheGenomeLayoutAndFrequencyRule) {
    constexpr int kTotal = 50000;
    const MarkerMap map = SynthesizeMarkerMap(kTotal, 9);
    ASSERT_EQ(map.size(), kTotal);
    const std::vector<int> starts = ChromosomeStarts(map);
    // Chromosome 1 (249 Mb) holds about 8.65% of the genome, chromosome 21 (48 Mb) 1.67%.
    EXPECT_NEAR(starts[2] - starts[1], 0.0865 * kTotal, 2);
    EXPECT_NEAR(starts[22] - starts[21], 0.0167 * kTotal, 2);
    std::set<std::string> names(map.name.begin(), map.name.end());
    EXPECT_EQ(static_cast<int>(names.size()), kTotal);
    int probes = 0, snps = 0, common = 0;
    for (int i = 0; i < kTotal; ++i) {
        if (i > 0 && map.chr[i] == map.chr[i - 1]) {
            ASSERT_LT(map.pos[i - 1], map.pos[i]);
        }
        ASSERT_GE(map.pos[i], 1);
        if (IsCopyNumberProbe(map.name[i])) {
            ++probes;
            EXPECT_EQ(map.pfb[i], kCopyNumberProbePfb);
            continue;
        }
        ASSERT_TRUE(map.name[i].starts_with("rs"));
        ASSERT_TRUE(HasFrequency(map.pfb[i]));
        ++snps;
        common += map.pfb[i] >= 0.05 && map.pfb[i] <= 0.95;
    }
    EXPECT_NEAR(static_cast<double>(probes) / kTotal, 0.02, 0.003);
    EXPECT_NEAR(static_cast<double>(common) / snps, 0.9, 0.01);

    const MarkerMap again = SynthesizeMarkerMap(kTotal, 9);
    EXPECT_EQ(again.name, map.name);
    EXPECT_EQ(again.pos, map.pos);
}

}  // namespace
}  // namespace arraycnv
