/*
 * Checks the GC model build by calling its function directly, without running a program. Small
 * FASTA text and a four-marker map go in, and the percentages that come out are compared with
 * values worked out by hand, once from plain text and once from a bgzipped copy. Genomes that do
 * not fit the map must raise InputError. The synthetic landscape, which is given no genome, is
 * judged by range, repeatability and smoothness instead.
 */
#include <gtest/gtest.h>
#include <htslib/bgzf.h>

#include <cmath>
#include <string>

#include "builder/gc_bins.h"
#include "builder/gc_model_builder.h"
#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv::testing {
namespace {

// chr1: 500 A then 500 G; chr2: 100 N then 100 times "GC".

std::string Genome(bool withChr2) {
    std::string fasta = ">chr1\n";
    // The G half is lower case, so the 50 percent expected at rs2 holds only if lower-case bases
    // count like upper-case ones. Lines of 60 split the 1000 bases into 16 full lines and one of
    // 40, so bins run across line ends.
    const std::string seq1 = std::string(500, 'A') + std::string(500, 'g');
    for (std::size_t i = 0; i < seq1.size(); i += 60) fasta += seq1.substr(i, 60) + "\n";
    if (withChr2) {
        fasta += ">chr2\n";
        std::string seq2 = std::string(100, 'N');
        for (int i = 0; i < 100; ++i) seq2 += "GC";
        for (std::size_t i = 0; i < seq2.size(); i += 60) fasta += seq2.substr(i, 60) + "\n";
    }
    return fasta;
}

// Only the position of rs2 varies: 500 sits at the border between A and G on chr1, while 1001 is
// one base past its end.
MarkerMap Map(int lastChr1Position) {
    MarkerMap map;
    map.name = {"rs1", "rs2", "rs3", "rs4"};
    map.chr = {1, 1, 2, 2};
    map.pos = {250, lastChr1Position, 1, 250};
    map.pfb = {0.5, 0.5, 0.5, 0.5};
    return map;
}

GcModelSettings FromGenome(const std::string& path) {
    GcModelSettings s;
    s.genomeFasta = path;
    s.windows = {200, 5000};
    return s;
}

void ExpectGenomeGc(const GcCovariates& gc) {
    ASSERT_EQ(gc.names, (std::vector<std::string>{"GC", "GC5000"}));
    const std::vector<float>& w200 = gc.percent[0];
    EXPECT_FLOAT_EQ(w200[0], 0.0f);    // bins 200 and 300: all A
    EXPECT_FLOAT_EQ(w200[1], 50.0f);   // bins 400 (A) and 500 (G)
    EXPECT_TRUE(std::isnan(w200[2]));  // bins 0 only: all N
    EXPECT_FLOAT_EQ(w200[3], 100.0f);  // bins 100 and 200: GC
    // The 5 kb window is wider than either chromosome: the whole chromosome counts.
    EXPECT_FLOAT_EQ(gc.percent[1][0], 50.0f);
    // The 100 N of chr2 stay out of the denominator: 200 G or C among 200 known bases give 100,
    // where 200 of 300 would give 66.7.
    EXPECT_FLOAT_EQ(gc.percent[1][2], 100.0f);
}

TEST(GcModelBuilder, WindowGcFromPlainAndBgzippedFasta) {
    TempDir dir;
    WriteFile(dir.file("genome.fa"), Genome(true));
    std::string detail;
    const auto plain = BuildGcModel(FromGenome(dir.file("genome.fa")), Map(500), detail);
    ASSERT_TRUE(plain);
    ExpectGenomeGc(*plain);
    // The one NA is rs3 in the 200 bp window; its 5 kb window reaches the known bases of chr2.
    EXPECT_NE(detail.find("windows of 200, 5000 bp, 1 NA values"), std::string::npos) << detail;

    BGZF* out = bgzf_open(dir.file("genome.fa.gz").c_str(), "w");
    ASSERT_NE(out, nullptr);
    const std::string text = Genome(true);
    ASSERT_EQ(bgzf_write(out, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // Closing writes out the last buffered block, so it has to succeed before the file is read
    // back.
    ASSERT_EQ(bgzf_close(out), 0);
    const auto zipped = BuildGcModel(FromGenome(dir.file("genome.fa.gz")), Map(500), detail);
    ASSERT_TRUE(zipped);
    ExpectGenomeGc(*zipped);
}

TEST(GcModelBuilder, RefusesAGenomeThatDoesNotFitTheMap) {
    struct Case {
        bool withChr2;
        int lastChr1Position;
        const char* message;
    };
    // Each case breaks one condition alone: the first keeps rs2 within chr1, the second has both
    // sequences.
    const Case cases[] = {
        {false, 500,
         "has no sequence for chromosome 2 of the marker map (looked for '2' and 'chr2')"},
        {true, 1001,
         "Marker rs2 at chromosome 1:1001 lies past the end of sequence chr1 (1000 bp)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir.file("genome.fa"), Genome(c.withChr2));
        std::string detail;
        try {
            BuildGcModel(FromGenome(dir.file("genome.fa")), Map(c.lastChr1Position), detail);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    std::string detail;
    EXPECT_THROW(BuildGcModel(FromGenome("/nonexistent/genome.fa"), Map(500), detail), InputError);
}

TEST(GcModelBuilder, SyntheticLandscapeIsFixedBySeedAndSmootherInTheWideWindow) {
    MarkerMap map;
    for (int i = 0; i < 3000; ++i) {
        map.name.push_back("rs" + std::to_string(i));
        map.chr.push_back(1 + i / 1500);
        map.pos.push_back(10000 + (i % 1500) * 20000);
        map.pfb.push_back(0.5);
    }
    GcModelSettings s;
    s.synthetic = true;
    s.windows = kDefaultGcWindows;
    s.seed = 9;
    std::string detail;
    const GcCovariates a = *BuildGcModel(s, map, detail);
    const GcCovariates b = *BuildGcModel(s, map, detail);
    EXPECT_EQ(a.percent, b.percent);
    double wideSteps = 0.0, narrowSteps = 0.0;
    for (std::size_t g = 0; g < a.percent[0].size(); ++g) {
        for (const auto& column : a.percent) {
            ASSERT_GE(column[g], 25.0f);
            ASSERT_LE(column[g], 70.0f);
        }
        // Steps count within a chromosome only. The first marker of each has no neighbour before
        // it, which leaves 2 x 1499 = 2998 steps per column.
        if (g == 0 || map.chr[g] != map.chr[g - 1]) continue;
        wideSteps += std::fabs(a.percent[0][g] - a.percent[0][g - 1]);
        narrowSteps += std::fabs(a.percent[1][g] - a.percent[1][g - 1]);
    }
    EXPECT_LT(wideSteps, 0.2 * narrowSteps);
    s.seed = 10;
    EXPECT_NE(BuildGcModel(s, map, detail)->percent, a.percent);
}

}  // namespace
}  // namespace arraycnv::testing
