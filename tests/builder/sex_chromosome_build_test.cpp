#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "model/marker_map.h"
#include "reference_folder/reference_files.h"
#include "reference_folder/reference_manifest.h"
#include "reference_folder/sex_chromosome_map.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

const std::string kTool = std::string(ARRAYCNV_BIN_DIR) + "/reference/arraycnv-reference";
const std::string kBuild = kTool + " --null-samples 6 -q --map map.pfb";

// A synthesised map of 6000 autosomal markers as a map file, X markers (labelled xLabel) of
// which the first 10 lie in PAR1, the last 10 in PAR2, and Y markers (labelled yLabel)
// after them in reverse position order.
void WriteMapWithSexChromosomes(const std::string& path, const std::string& xLabel,
                                const std::string& yLabel, int xMarkers, int yMarkers) {
    const MarkerMap map = SynthesizeMarkerMap(6000, 5);
    std::string text = "Name\tChr\tPosition\tPFB\n";
    for (int g = 0; g < map.size(); ++g)
        text += map.name[g] + "\t" + std::to_string(map.chr[g]) + "\t" +
                std::to_string(map.pos[g]) + "\t0.5\n";
    for (int i = 0; i < xMarkers; ++i) {
        const int pos = i < 10               ? 100000 + 1000 * i
                        : i >= xMarkers - 10 ? 155000000 + 1000 * (i - xMarkers + 10)
                                             : 3000000 + 10000 * i;
        text += "rsX" + std::to_string(i) + "\t" + xLabel + "\t" + std::to_string(pos) + "\t0.25\n";
    }
    for (int i = 0; i < yMarkers; ++i)
        text += "rsY" + std::to_string(i) + "\t" + yLabel + "\t" +
                std::to_string(30000000 - 1000 * i) + "\t0.5\n";
    WriteFile(path, text);
}

// The X and Y markers go to a file of their own beside the map, named by the map's rule and
// listed in the manifest with the chromosomes present and the ranges used; the autosomes' map
// holds none of them.
TEST(SexChromosomeBuild, KeepsXAndYMarkersApartAndDescribesThemInTheManifest) {
    const struct {
        const char* x;
        const char* y;
        int yMarkers;
        const char* sexChromosomes;
    } cases[] = {{"X", "Y", 20, "X,Y"}, {"chrX", "chrY", 0, "X"}, {"23", "24", 5, "X,Y"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        TempDir work;
        WriteMapWithSexChromosomes(work.file("map.pfb"), c.x, c.y, 200, c.yMarkers);
        const auto built = RunCommand(kBuild + " --out ref", work.path());
        ASSERT_EQ(built.status, 0) << built.err;
        EXPECT_NE(
            built.err.find(std::to_string(200 + c.yMarkers) + " of chromosomes X and Y kept apart"),
            std::string::npos)
            << built.err;
        const std::string file = SexChromosomeMapPath(PlatformFileNames(0).markerMap);
        EXPECT_EQ(file, "Illumina.550k.sexchr.pfb");
        const SexChromosomeMarkers markers = ReadSexChromosomeMap(work.file("ref/" + file));
        ASSERT_EQ(markers.size(), 200 + c.yMarkers);
        EXPECT_EQ(markers.chr.front(), 'X');
        EXPECT_EQ(markers.name.front(), "rsX0");
        if (c.yMarkers > 0) {
            EXPECT_EQ(markers.chr.back(), 'Y');
            EXPECT_EQ(markers.name.back(), "rsY0");  // sorted by position
            EXPECT_EQ(markers.pos.back(), 30000000);
        }
        EXPECT_EQ(markers.pfb.front(), 0.25);
        EXPECT_EQ(ReadMarkerMapFile(work.file("ref/Illumina.550k.pfb")).size(), 6000);
        const ReferenceManifest manifest = *ReadReferenceManifest(work.file("ref"));
        EXPECT_EQ(manifest.sexChromosomes, c.sexChromosomes);
        EXPECT_EQ(manifest.pseudoautosomal, kDefaultPseudoautosomalRanges);
        EXPECT_NE(manifest.find(file), nullptr);
        EXPECT_NE(ReadFile(work.file("ref/manifest.tsv"))
                      .find("pseudoautosomal\t60001-2699520,154931044-155260560\n"),
                  std::string::npos);
    }
}

// --par replaces the ranges; a range that holds no X position of the map (or a map without X)
// is refused with one message before anything is written.
TEST(SexChromosomeBuild, GivenPseudoautosomalRangesMustHoldXMarkers) {
    TempDir work;
    WriteMapWithSexChromosomes(work.file("map.pfb"), "X", "Y", 200, 0);
    const auto built = RunCommand(kBuild + " --par 100000-120000,155000000-155100000 --out ref",
                                  work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    const std::vector<PositionRange> given = {{100000, 120000}, {155000000, 155100000}};
    EXPECT_EQ(ReadReferenceManifest(work.file("ref"))->pseudoautosomal, given);
    // none: a map whose pseudo-autosomal markers are labelled apart (XY) or left out.
    const auto none = RunCommand(kBuild + " --par none --out refnone", work.path());
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_TRUE(ReadReferenceManifest(work.file("refnone"))->pseudoautosomal.empty());
    EXPECT_NE(ReadFile(work.file("refnone/manifest.tsv")).find("pseudoautosomal\tnone\n"),
              std::string::npos);

    const auto refused = RunCommand(kBuild + " --par 100000-120000,2000000-2100000 --out bad",
                                    work.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(
        refused.err.find(
            "map.pfb: --par range 2000000-2100000 holds no position of a chromosome X marker"),
        std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(work.file("bad")));

    // The default ranges must fit the map too: here PAR2 holds none of its X markers.
    std::string withoutPar2;
    std::istringstream lines(ReadFile(work.file("map.pfb")));
    for (std::string line; std::getline(lines, line);)
        if (line.find("\tX\t155") == std::string::npos) withoutPar2 += line + "\n";
    WriteFile(work.file("map.pfb"), withoutPar2);
    const auto unfit = RunCommand(kBuild + " --out bad", work.path());
    EXPECT_EQ(unfit.status, 1);
    EXPECT_NE(unfit.err.find("map.pfb: chromosome X has no marker in the pseudo-autosomal range "
                             "154931044-155260560 of GRCh37 (the default); give the ranges of the "
                             "map's assembly with --par A-B,C-D, or --par none"),
              std::string::npos)
        << unfit.err;
    EXPECT_FALSE(std::filesystem::exists(work.file("bad")));
    // An X reaching past GRCh37's end is GRCh38's, and takes its ranges, which this one fills.
    WriteFile(work.file("map.pfb"), withoutPar2 + "rsXlast\tX\t155800000\t0.5\n");
    const auto grch38 = RunCommand(kBuild + " --out grch38", work.path());
    ASSERT_EQ(grch38.status, 0) << grch38.err;
    EXPECT_NE(
        grch38.err.find("chromosome X reaches 155800000, past GRCh37's end (155270560): "
                        "pseudo-autosomal ranges of GRCh38, 10001-2781479,155701383-156030895"),
        std::string::npos)
        << grch38.err;
    EXPECT_EQ(ReadReferenceManifest(work.file("grch38"))->pseudoautosomal,
              kGrch38PseudoautosomalRanges);
    // An X between GRCh38's ranges (its pseudo-autosomal markers labelled apart) fills neither,
    // and builds.
    std::string betweenRanges;
    std::istringstream rows(withoutPar2);
    for (std::string line; std::getline(rows, line);)
        if (line.find("\tX\t1") == std::string::npos || line.find("\tX\t155") != std::string::npos)
            betweenRanges += line + "\n";
    WriteFile(work.file("map.pfb"), betweenRanges + "rsXlast\tX\t155699751\t0.5\n");
    const auto between = RunCommand(kBuild + " --out between", work.path());
    ASSERT_EQ(between.status, 0) << between.err;
    EXPECT_EQ(ReadReferenceManifest(work.file("between"))->pseudoautosomal,
              kGrch38PseudoautosomalRanges);

    WriteMapWithSexChromosomes(work.file("map.pfb"), "X", "Y", 0, 0);
    const auto noX = RunCommand(kBuild + " --par 100000-120000 --out bad", work.path());
    EXPECT_EQ(noX.status, 1);
    EXPECT_NE(noX.err.find("(the map has no X marker)"), std::string::npos) << noX.err;
    EXPECT_FALSE(std::filesystem::exists(work.file("bad")));
}

// The whole road: a built folder with X markers, a simulated cohort of both sexes and the
// caller's --reference mode, whose QC table gives every sample its true sex.
TEST(SexChromosomeBuild, SimulatedSexesAreInferredFromABuiltReference) {
    TempDir work;
    WriteMapWithSexChromosomes(work.file("map.pfb"), "chrX", "chrY", 400, 30);
    ASSERT_EQ(RunCommand(kBuild + " --out ref", work.path()).status, 0);
    const std::string bin = std::string(ARRAYCNV_BIN_DIR);
    const auto simulated = RunCommand(bin +
                                          "/simulate/arraycnv-simulate --reference ref --out sim "
                                          "--samples 4 --null-samples 4",
                                      work.path());
    ASSERT_EQ(simulated.status, 0) << simulated.err;
    EXPECT_EQ(ReadFile(work.file("sim/sexes.tsv")), "sim01\tF\nsim02\tM\nsim03\tF\nsim04\tM\n");
    const auto called = RunCommand(
        bin +
            "/arraycnv --callcnv --reference ref --filelist sim/samples.list "
            "--outfile calls.txt --qc qc.tsv --sex sim/sexes.tsv",
        work.path());
    ASSERT_EQ(called.status, 0) << called.err;
    EXPECT_NE(called.err.find("Sex check: 380 chromosome X markers"), std::string::npos)
        << called.err;
    const std::string qc = ReadFile(work.file("qc.tsv"));
    std::size_t agrees = 0;
    for (std::size_t at = qc.find("\tagrees\t"); at != std::string::npos;
         at = qc.find("\tagrees\t", at + 1))
        ++agrees;
    EXPECT_EQ(agrees, 4u) << qc;

    // The X/Y file is checked against the manifest like the other files.
    WriteFile(work.file("ref/Illumina.550k.sexchr.pfb"), [&] {
        std::string text = ReadFile(work.file("ref/Illumina.550k.sexchr.pfb"));
        text[text.size() - 2] = text[text.size() - 2] == '5' ? '6' : '5';
        return text;
    }());
    const auto changed = RunCommand(
        bin +
            "/arraycnv --callcnv --reference ref --filelist sim/samples.list "
            "--outfile calls2.txt --qc qc2.tsv",
        work.path());
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(changed.err.find("Illumina.550k.sexchr.pfb has other content than recorded"),
              std::string::npos)
        << changed.err;
}

// X and Y of a built folder are called in --reference mode against each sample's own copy
// number: a male's lost X markers are copy number 0, nothing else is called on the clean
// cohort, and -chrid chooses X or Y among the folder's chromosomes.
TEST(SexChromosomeBuild, XAndYAreCalledAgainstEachSamplesOwnCopyNumber) {
    TempDir work;
    WriteMapWithSexChromosomes(work.file("map.pfb"), "chrX", "chrY", 400, 30);
    ASSERT_EQ(RunCommand(kBuild + " --out ref", work.path()).status, 0);
    const std::string bin = std::string(ARRAYCNV_BIN_DIR);
    ASSERT_EQ(RunCommand(bin + "/simulate/arraycnv-simulate --reference ref --out sim --samples 4 "
                               "--null-samples 4",
                         work.path())
                  .status,
              0);
    // sim02 is male: his X markers rsX100..rsX119 lose their one copy.
    std::string male = ReadFile(work.file("sim/sim02.txt"));
    for (int i = 100; i < 120; ++i) {
        const std::string name = "\nrsX" + std::to_string(i) + "\t";
        const std::size_t at = male.find(name);
        ASSERT_NE(at, std::string::npos);
        const std::size_t end = male.find('\n', at + 1);
        male.replace(at, end - at, name + (i % 2 ? "0.3" : "0.8") + "\t-3.5");
    }
    WriteFile(work.file("sim/sim02.txt"), male);
    const std::string call = bin +
                             "/arraycnv --callcnv --reference ref --filelist sim/samples.list ";
    const auto called = RunCommand(call + "--outfile calls.txt", work.path());
    ASSERT_EQ(called.status, 0) << called.err;
    const std::string calls = ReadFile(work.file("calls.txt"));
    // Labelled as the map's autosomes are, without a prefix.
    EXPECT_EQ(calls.find("\tY\t"), std::string::npos) << calls;
    const std::size_t x = calls.find("sim02\tX\t");
    ASSERT_NE(x, std::string::npos) << calls;
    const std::vector<std::string> row = testing::TabFields(
        calls.substr(x, calls.find('\n', x) - x));
    EXPECT_EQ(row[2], "101");  // 1-based among X's markers
    EXPECT_EQ(row[3], "120");
    EXPECT_EQ(row[8], "rsX100");
    EXPECT_EQ(row[10], "0");  // the copy number
    EXPECT_EQ(calls.find("\tX\t", calls.find('\n', x)), std::string::npos) << calls;

    const auto onlyX = RunCommand(call + "--outfile x.txt -chrid X", work.path());
    ASSERT_EQ(onlyX.status, 0) << onlyX.err;
    EXPECT_NE(onlyX.err.find("Calling CNV on chromosomes X."), std::string::npos) << onlyX.err;
    EXPECT_EQ(ReadFile(work.file("x.txt")), calls.substr(x, calls.find('\n', x) - x + 1));
    const auto onlyY = RunCommand(call + "--outfile y.txt -chrid chrY", work.path());
    ASSERT_EQ(onlyY.status, 0) << onlyY.err;
    EXPECT_EQ(ReadFile(work.file("y.txt")), "");
    const auto unknown = RunCommand(call + "--outfile w.txt -chrid W", work.path());
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(
        unknown.err.find("-chrid W names no chromosome of the reference ref (its chromosomes: "
                         "1, 2, 3"),
        std::string::npos)
        << unknown.err;
    EXPECT_NE(unknown.err.find(", X, Y)"), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace arraycnv
