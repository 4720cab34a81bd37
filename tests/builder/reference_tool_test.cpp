#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>

#include "app/options.h"
#include "hmm/hmm_calibration.h"
#include "model/marker_map.h"
#include "mosaic/mosaic_calibration.h"
#include "model/mosaic.h"
#include "model/sample_signal.h"
#include "builder/plink_fixture.h"
#include "reference_folder/reference_files.h"
#include "reference_folder/gc_model.h"
#include "reference_folder/reference_manifest.h"
#include "reference_folder/score_tail.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;
using testing::WritePlinkSet;

const std::string kTool = std::string(ARRAYCNV_BIN_DIR) + "/reference/arraycnv-reference";
const std::string kCaller = std::string(ARRAYCNV_BIN_DIR) + "/arraycnv";
const std::string kSmallBuild = " --markers 6000 --null-samples 6 -q";

std::vector<std::string> FolderFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> PlatformFolder(int platform) {
    const PlatformFiles f = PlatformFileNames(platform);
    std::vector<std::string> names = {f.markerMap,
                                      f.genotypes,
                                      DeletionTableName(f, ""),
                                      DuplicationTableName(f, ""),
                                      DeletionTableName(f, ".refine"),
                                      DuplicationTableName(f, ".refine"),
                                      kCorLdFile,
                                      kNcpFile,
                                      kZScoreFile,
                                      kSegmentFile,
                                      kManifestFile,
                                      HmmCalibrationFileName(f.pValuePrefix),
                                      GcModelPath(f.markerMap)};
    for (const std::string infix : {"", ".refine"}) {
        names.push_back(DeletionTableName(f, infix) + kScoreTailSuffix);
        names.push_back(DuplicationTableName(f, infix) + kScoreTailSuffix);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Fields of the results lines of one type code.
std::vector<std::vector<std::string>> ResultRows(const std::string& text, const std::string& type) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields = testing::TabFields(line);
        if (fields.size() == 14 && fields[10] == type) rows.push_back(std::move(fields));
    }
    return rows;
}

// Writes an intensity file (header, then Name, BAF, LRR) of a sample simulated on map.
void WriteSample(const std::string& path, const MarkerMap& map,
                 const std::vector<PlantedCnv>& cnvs) {
    Rng rng(31);
    const HaplotypeMosaic mosaic(map, MosaicSettings{}, rng);
    std::vector<float> lrr, baf;
    SimulateSampleSignals(map, mosaic, cnvs, SampleSettings{}, rng, lrr, baf);
    std::string text = "Name\tB Allele Freq\tLog R Ratio\n";
    char buffer[64];
    for (int g = 0; g < map.size(); ++g) {
        std::snprintf(buffer, sizeof buffer, "\t%.9g\t%.9g\n", baf[g], lrr[g]);
        text += map.name[g] + buffer;
    }
    WriteFile(path, text);
}

// Reads a whitespace-separated table of numbers, one row per line.
std::vector<std::vector<double>> ReadNumbers(const std::string& path) {
    std::vector<std::vector<double>> rows;
    std::istringstream lines(ReadFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        rows.emplace_back();
        for (double v; in >> v;) rows.back().push_back(v);
    }
    return rows;
}

// The p-value tables of platform 0 in folder, plain and refine mode: 201 rows x 8 columns,
// every entry in (0, 1], each column non-increasing down the rows.
void ExpectPValueTables(const std::string& folder) {
    const PlatformFiles f = PlatformFileNames(0);
    for (const std::string& name :
         {DeletionTableName(f, ""), DuplicationTableName(f, ""), DeletionTableName(f, ".refine"),
          DuplicationTableName(f, ".refine")}) {
        const auto table = ReadNumbers(folder + "/" + name);
        ASSERT_EQ(table.size(), 201u) << name;
        for (std::size_t i = 0; i < table.size(); ++i) {
            ASSERT_EQ(table[i].size(), 8u) << name;
            for (std::size_t j = 0; j < 8; ++j) {
                EXPECT_GT(table[i][j], 0.0) << name;
                EXPECT_LE(table[i][j], i == 0 ? 1.0 : table[i - 1][j]) << name << " row " << i;
            }
        }
    }
}

// Calls one sample with a planted one-copy deletion (by default markers 100-139 of
// chromosome 2) in a folder holding configfile/, and expects it among the calls, with its
// first marker's name and a p-value in (0, 1].
void ExpectCallerFindsPlantedDeletion(const TempDir& work, const MarkerMap& map,
                                      PlantedCnv deletion = {2, 100, 139, 1}) {
    const std::vector<int> starts = ChromosomeStarts(map);
    WriteSample(work.file("sample.txt"), map, {deletion});
    WriteFile(work.file("list.txt"), "sample.txt\tS1\n");
    const auto called = RunCommand(kCaller + " --callcnv --filelist list.txt --outfile calls.txt",
                                   work.path());
    ASSERT_EQ(called.status, 0) << called.err;
    EXPECT_NE(called.out.find("S1\t"), std::string::npos) << "quality line";

    const std::string calls = ReadFile(work.file("calls.txt"));
    bool found = false;
    for (const auto& row : ResultRows(calls, "1")) {
        const int first = std::stoi(row[2]) - 1, last = std::stoi(row[3]) - 1;
        if (row[1] == std::to_string(deletion.chr) && first <= deletion.last &&
            last >= deletion.first) {
            found = true;
            EXPECT_EQ(row[8], map.name[starts[deletion.chr] + first]);
            const double p = std::stod(row[13]);
            EXPECT_GT(p, 0.0);
            EXPECT_LE(p, 1.0);
        }
    }
    EXPECT_TRUE(found) << calls;
}

// The map's markers renamed as current arrays name them (cn probes kept), chromosomes
// labelled chr1..chr22, positions and frequencies unchanged.
MarkerMap CurrentArrayNames(const MarkerMap& map) {
    MarkerMap renamed = map;
    for (int g = 0; g < map.size(); ++g) {
        if (IsCopyNumberProbe(map.name[g])) continue;
        const std::string c = std::to_string(map.chr[g]), pos = std::to_string(map.pos[g]);
        const std::string n = std::to_string(1000 + g);
        const std::string names[] = {"kgp" + n,    "exm" + n,
                                     "GSA-rs" + n, c + ":" + pos + "-A-G",
                                     "AX-" + n,    "JHU_" + c + "." + pos};
        renamed.name[g] = names[g % 6];
    }
    return renamed;
}

// The fields of result rows that place and score a call: chromosome number, indices,
// positions, type, scores and p-value (not the marker names, nor how the chromosome is written).
std::vector<std::string> RowsByPosition(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f = testing::TabFields(line);
        if (f.size() != 14) continue;
        if (f[1].starts_with("chr")) f[1].erase(0, 3);
        rows.push_back(f[0] + " " + f[1] + " " + f[2] + " " + f[3] + " " + f[5] + " " + f[6] + " " +
                       f[10] + " " + f[11] + " " + f[12] + " " + f[13]);
    }
    return rows;
}

// A map of today's names and chr labels builds with every marker kept (the default rule
// when the map has such names), and the caller's --reference mode reads it by its manifest:
// the same calls, by position, as the rs-named map, under the map's chromosome labels.
TEST(ReferenceTool, CurrentArrayNamesCallAsTheRsNamedMapInReferenceMode) {
    TempDir work;
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --out rs", work.path()).status, 0);
    const MarkerMap rs = ReadMarkerMapFile(work.file("rs/Illumina.550k.pfb"));
    const MarkerMap current = CurrentArrayNames(rs);
    std::string text = "Name\tChr\tPosition\tPFB\n";
    for (int g = 0; g < current.size(); ++g)
        text += current.name[g] + "\tchr" + std::to_string(current.chr[g]) + "\t" +
                std::to_string(current.pos[g]) + "\t" + std::to_string(current.pfb[g]) + "\n";
    WriteFile(work.file("current.pfb"), text);
    // The text of the frequencies differs from the rs map's: build that one from text too.
    WriteFile(work.file("rs.pfb"), [&] {
        std::string t = "Name\tChr\tPosition\tPFB\n";
        for (int g = 0; g < rs.size(); ++g)
            t += rs.name[g] + "\t" + std::to_string(rs.chr[g]) + "\t" + std::to_string(rs.pos[g]) +
                 "\t" + std::to_string(rs.pfb[g]) + "\n";
        return t;
    }());
    const std::string build = " --null-samples 6 -q --map ";
    ASSERT_EQ(RunCommand(kTool + build + "rs.pfb --out rsref", work.path()).status, 0);
    const auto built = RunCommand(kTool + build + "current.pfb --out cur", work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_NE(built.err.find("marker names: all ("), std::string::npos) << built.err;
    const ReferenceManifest manifest = *ReadReferenceManifest(work.file("cur"));
    EXPECT_EQ(manifest.names, "all");
    EXPECT_EQ(manifest.markers, 6000);
    ASSERT_EQ(manifest.chromosomes.size(), 22u);
    EXPECT_EQ(manifest.chromosomes[2], "chr3");
    EXPECT_EQ(
        ReadMarkerMapFile(work.file("cur/Illumina.550k.pfb"), nullptr, MarkerNamingRule::All).name,
        current.name);

    const PlantedCnv deletion{2, 100, 139, 1};
    WriteSample(work.file("rs.txt"), rs, {deletion});
    WriteSample(work.file("cur.txt"), current, {deletion});
    WriteFile(work.file("rs.list"), "rs.txt\tS1\n");
    WriteFile(work.file("cur.list"), "cur.txt\tS1\n");
    std::string calls[2];
    for (int k = 0; k < 2; ++k) {
        const std::string name = k == 0 ? "rs" : "cur";
        const std::string folder = k == 0 ? "rsref" : "cur";
        const auto r = RunCommand(kCaller + " --callcnv --filelist " + name + ".list --outfile " +
                                      name + ".calls --reference " + folder,
                                  work.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("Markers read from " + folder +
                             ": 6000 (marker names: " + (k == 0 ? "classic" : "all") + ")"),
                  std::string::npos)
            << r.err;
        calls[k] = ReadFile(work.file(name + ".calls"));
    }
    ASSERT_FALSE(RowsByPosition(calls[0]).empty());
    EXPECT_EQ(RowsByPosition(calls[1]), RowsByPosition(calls[0]));
    bool deletionFound = false;
    for (const auto& row : ResultRows(calls[1], "1")) {
        EXPECT_TRUE(row[1].starts_with("chr")) << row[1];
        deletionFound = deletionFound || row[1] == "chr2";
    }
    EXPECT_TRUE(deletionFound) << calls[1];

    // -chrid by the map's label or its number; a label the reference lacks is an error.
    const std::string run = kCaller + " --callcnv --filelist cur.list --reference cur --outfile ";
    for (const char* chosen : {"chr2", "2"}) {
        const auto r = RunCommand(run + "chosen.calls -chrid " + chosen, work.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("Calling CNV on chromosomes chr2."), std::string::npos) << r.err;
        for (const auto& row : ResultRows(ReadFile(work.file("chosen.calls")), "1"))
            EXPECT_EQ(row[1], "chr2");
        fs::remove(work.file("chosen.calls"));
    }
    const auto x = RunCommand(run + "x.calls -chrid X", work.path());
    EXPECT_EQ(x.status, 1);
    EXPECT_EQ(x.err,
              "-chrid X names no chromosome of the reference cur (its chromosomes: chr1, "
              "chr2, chr3, chr4, chr5, chr6, chr7, chr8, chr9, chr10, chr11, chr12, chr13, "
              "chr14, chr15, chr16, chr17, chr18, chr19, chr20, chr21, chr22)\n");
    EXPECT_FALSE(fs::exists(work.file("x.calls")));
}

// The binary image of a folder read by the rule `all` never stands in for the classic reading
// of the same files (the classic run from the folder keeps the rs/cn names only), nor the
// other way round.
TEST(ReferenceTool, ReferenceImagesOfTheTwoNamingRulesAreKeptApart) {
    TempDir work;
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --out rs", work.path()).status, 0);
    const MarkerMap current = CurrentArrayNames(
        ReadMarkerMapFile(work.file("rs/Illumina.550k.pfb")));
    int classicNames = 0;
    std::string text = "Name\tChr\tPosition\tPFB\n";
    for (int g = 0; g < current.size(); ++g) {
        classicNames += IsClassicMarkerName(current.name[g]);
        text += current.name[g] + "\t" + std::to_string(current.chr[g]) + "\t" +
                std::to_string(current.pos[g]) + "\t" + std::to_string(current.pfb[g]) + "\n";
    }
    WriteFile(work.file("current.pfb"), text);
    ASSERT_EQ(
        RunCommand(kTool + " --null-samples 2 -q --map current.pfb --out configfile", work.path())
            .status,
        0);
    WriteSample(work.file("s.txt"), current, {});
    WriteFile(work.file("list.txt"), "s.txt\tS1\n");
    const std::string run = kCaller +
                            " --callcnv --filelist list.txt --outfile out.txt --cache img";
    const std::string all = "Total Number of Markers: 6000...";
    const std::string classic = "Total Number of Markers: " + std::to_string(classicNames) + "...";
    const std::string manifest = work.file("configfile/manifest.tsv");
    for (int pass = 0; pass < 2; ++pass) {  // the second pass loads both images
        const auto own = RunCommand(run + " --reference ./configfile", work.path());
        ASSERT_EQ(own.status, 0) << own.err;
        EXPECT_NE(own.err.find(all), std::string::npos) << own.err;
        // Without --reference, the folder is read by its manifest too; without the manifest,
        // by the classic rule.
        const auto byManifest = RunCommand(run, work.path());
        ASSERT_EQ(byManifest.status, 0) << byManifest.err;
        EXPECT_NE(byManifest.err.find(all), std::string::npos) << byManifest.err;
        fs::rename(manifest, manifest + ".aside");
        const auto plain = RunCommand(run, work.path());
        fs::rename(manifest + ".aside", manifest);
        ASSERT_EQ(plain.status, 0) << plain.err;
        EXPECT_NE(plain.err.find(classic), std::string::npos) << plain.err;
    }
    EXPECT_EQ(FolderFiles(work.file("img")).size(), 2u);
}

// --reference takes only a folder with a manifest it understands: one message naming the
// manifest (or the folder), status 1, nothing written.
TEST(ReferenceTool, ReferenceModeRefusesAFolderWithoutAManifestItUnderstands) {
    TempDir work;
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --out ref", work.path()).status, 0);
    WriteFile(work.file("list.txt"), "s.txt\tS1\n");
    const std::string manifest = ReadFile(work.file("ref/manifest.tsv"));
    struct Case {
        std::string manifest;  // written as ref/manifest.tsv; empty: removed
        std::string message;
    };
    const Case cases[] = {
        {"format\t2\n" + manifest.substr(manifest.find('\n') + 1),
         "Reference manifest ref/manifest.tsv line 1: format 2 is not one this arraycnv reads "
         "(1)\n"},
        {std::string(manifest).replace(manifest.find("names\tclassic"), 13, "names\tsome"),
         "Reference manifest ref/manifest.tsv: marker naming rule 'some' is not one this arraycnv "
         "reads (all, classic)\n"},
        {"",
         "Reference folder ref has no manifest ref/manifest.tsv: --reference takes a folder that "
         "arraycnv-reference wrote (arraycnv-reference --out ref builds one)\n"},
    };
    for (const Case& c : cases) {
        fs::remove(work.file("ref/manifest.tsv"));
        if (!c.manifest.empty()) WriteFile(work.file("ref/manifest.tsv"), c.manifest);
        const auto r = RunCommand(
            kCaller + " --callcnv --filelist list.txt --outfile out.txt --reference ref",
            work.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(work.file("out.txt")));
    }
    const auto absent = RunCommand(
        kCaller + " --callcnv --filelist list.txt --outfile out.txt --reference nothere",
        work.path());
    EXPECT_EQ(absent.status, 1);
    EXPECT_NE(absent.err.find("Reference folder nothere is not a folder"), std::string::npos);
}

// Each platform's files carry the names the caller opens for it, refine tables included.
TEST(PlatformFileNames, AreTheNamesTheCallerOpens) {
    for (int platform = 0; platform <= 2; ++platform) {
        RunSettings s;
        s.PLATFORM = true;
        s.Platform = platform;
        ResolvePlatform(s);
        const PlatformFiles f = PlatformFileNames(platform);
        EXPECT_EQ(s.mapPath, "./configfile/" + f.markerMap);
        EXPECT_EQ(s.genotypePath, "./configfile/" + f.genotypes);
        EXPECT_EQ(s.pDelPath, "./configfile/" + DeletionTableName(f, ""));
        EXPECT_EQ(s.pDupPath, "./configfile/" + DuplicationTableName(f, ""));
    }
    const PlatformFiles f = PlatformFileNames(1);
    EXPECT_EQ(f.markerMap, "Illumina.610k.pfb");
    EXPECT_EQ(f.genotypes, "Illumina.610K.training.genotype");
    EXPECT_EQ(DeletionTableName(f, ".refine"), "Illumina.610.refine.p.Del");
    EXPECT_EQ(DuplicationTableName(f, ".refine"), "Illumina.610.refine.p.Dup");
}

TEST(ReferenceTool, CallerRunsEndToEndOnABuiltReference) {
    TempDir work;
    const auto built = RunCommand(kTool + kSmallBuild + " --threads 2", work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(FolderFiles(work.file("configfile")), PlatformFolder(0));
    EXPECT_EQ(FolderFiles(work.path()), std::vector<std::string>{"configfile"});

    const MarkerMap map = ReadMarkerMapFile(work.file("configfile/Illumina.550k.pfb"));
    ASSERT_EQ(map.size(), 6000);
    ExpectPValueTables(work.file("configfile"));
    ExpectCallerFindsPlantedDeletion(work, map);

    // A rebuild from a given map without a GC source leaves no GC model of the old map behind.
    std::filesystem::copy_file(work.file("configfile/Illumina.550k.pfb"), work.file("map.pfb"));
    const auto rebuilt = RunCommand(kTool + " --map map.pfb --null-samples 6 -q --threads 2",
                                    work.path());
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_FALSE(std::filesystem::exists(work.file("configfile/Illumina.550k.gcmodel")));
    EXPECT_TRUE(std::filesystem::exists(work.file("configfile/Illumina.550k.pfb")));
}

// The likelihood caller on a built reference: the builder's calibration is read, the planted
// deletion is all it calls, with the p-values of strong calls; without the
// calibration --hmm stops with a message naming the file, and the classic run is unaffected.
TEST(ReferenceTool, CalibratesTheLikelihoodCallerTheCallerReads) {
    TempDir work;
    const auto built = RunCommand(kTool + kSmallBuild + " --threads 2", work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string calibration = work.file(
        "configfile/" + HmmCalibrationFileName(PlatformFileNames(0).pValuePrefix));
    const HmmCalibration fit = ReadHmmCalibration(calibration);
    EXPECT_GT(fit.deletion.rate, 0.0);
    EXPECT_GT(fit.duplication.slope, 0.0);

    const MarkerMap map = ReadMarkerMapFile(work.file("configfile/Illumina.550k.pfb"));
    WriteSample(work.file("sample.txt"), map, {{2, 100, 139, 1}});
    WriteFile(work.file("list.txt"), "sample.txt\tS1\n");
    const auto called = RunCommand(
        kCaller + " --callcnv --filelist list.txt --outfile calls.txt --hmm", work.path());
    ASSERT_EQ(called.status, 0) << called.err;
    const std::string calls = ReadFile(work.file("calls.txt"));
    // Markers of this small map lie about 500 kb apart, where the chain forgets its state
    // from one marker to the next: the deletion may come out in pieces, but only within it.
    const auto rows = ResultRows(calls, "1");
    ASSERT_FALSE(rows.empty()) << calls;
    int covered = 0;
    for (const auto& row : rows) {
        EXPECT_EQ(row[1], "2");
        EXPECT_GE(std::stoi(row[2]), 101 - 1) << calls;
        EXPECT_LE(std::stoi(row[3]), 140 + 1) << calls;
        covered += std::stoi(row[4]);
        EXPECT_NEAR(std::stod(row[12]), std::stod(row[11]) / std::stoi(row[4]), 1e-3);
        EXPECT_LE(std::stod(row[13]), 0.03);
    }
    EXPECT_GE(covered, 20) << calls;
    EXPECT_TRUE(ResultRows(calls, "0").empty()) << calls;
    EXPECT_TRUE(ResultRows(calls, "3").empty()) << calls;

    // A reference built before the calibration existed: neither the file nor its manifest entry.
    fs::remove(calibration);
    std::string manifest = ReadFile(work.file("configfile/" + std::string(kManifestFile)));
    const std::size_t entry = manifest.find("Illumina.550.hmm.calibration");
    ASSERT_NE(entry, std::string::npos);
    const std::size_t lineStart = manifest.rfind('\n', entry) + 1;
    manifest.erase(lineStart, manifest.find('\n', entry) + 1 - lineStart);
    WriteFile(work.file("configfile/" + std::string(kManifestFile)), manifest);
    const auto refused = RunCommand(
        kCaller + " --callcnv --filelist list.txt --outfile again.txt --hmm", work.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Illumina.550.hmm.calibration could not be opened"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(work.file("again.txt")));
    EXPECT_EQ(
        RunCommand(kCaller + " --callcnv --filelist list.txt --outfile plain.txt", work.path())
            .status,
        0);
}

// --mosaic-calibration adds the mosaic caller's null calibration beside the map, listed in
// the manifest with the option; every other file is as without it, and without it there is
// no such file, nor is one an earlier build left kept. The caller checks the file against
// the manifest as it reads it.
TEST(ReferenceTool, MosaicCalibrationIsAnOptInFileOfItsOwn) {
    TempDir plain, calibrated;
    ASSERT_EQ(RunCommand(kTool + kSmallBuild, plain.path()).status, 0);
    const auto built = RunCommand(kTool + kSmallBuild + " --mosaic-calibration", calibrated.path());
    ASSERT_EQ(built.status, 0) << built.err;
    const std::string name = MosaicCalibrationPath("Illumina.550k.pfb");
    EXPECT_FALSE(fs::exists(plain.file("configfile/" + name)));
    const MosaicCalibration fit = ReadMosaicCalibration(calibrated.file("configfile/" + name));
    EXPECT_GT(fit.rate, 0.0);
    EXPECT_GT(fit.slope, 0.0);
    for (const std::string& file : PlatformFolder(0)) {
        if (file == kManifestFile) continue;
        EXPECT_TRUE(ReadFile(plain.file("configfile/" + file)) ==
                    ReadFile(calibrated.file("configfile/" + file)))
            << file;
    }
    const std::optional<ReferenceManifest> manifest = ReadReferenceManifest(
        calibrated.file("configfile"));
    ASSERT_TRUE(manifest);
    EXPECT_NE(manifest->find(name), nullptr);
    EXPECT_NE(manifest->options.find(" --mosaic-calibration"), std::string::npos);
    const std::optional<ReferenceManifest> without = ReadReferenceManifest(
        plain.file("configfile"));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->find(name), nullptr);

    const MarkerMap map = ReadMarkerMapFile(calibrated.file("configfile/Illumina.550k.pfb"));
    WriteSample(calibrated.file("sample.txt"), map, {});
    WriteFile(calibrated.file("list.txt"), "sample.txt\tS1\n");
    const std::string call = kCaller +
                             " --callcnv --filelist list.txt --outfile calls.txt --mosaic m.tsv";
    const auto called = RunCommand(call, calibrated.path());
    ASSERT_EQ(called.status, 0) << called.err;
    std::string text = ReadFile(calibrated.file("configfile/" + name));
    char& digit = text[text.size() - 2];  // the slope's last digit: the same size, another sum
    digit = digit == '1' ? '2' : '1';
    WriteFile(calibrated.file("configfile/" + name), text);
    const auto refused = RunCommand(call, calibrated.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(name), std::string::npos) << refused.err;
    ASSERT_EQ(RunCommand(kTool + kSmallBuild, calibrated.path()).status, 0);
    EXPECT_FALSE(fs::exists(calibrated.file("configfile/" + name)));
}

// --tail-pvalues on a built reference: the builder's tail files (one per table, listed in
// the manifest) read back; with a tail fitted from score 4 (tables given by -pdel/-pdup,
// their tails beside them) two deletions of different scores get the tail's distinct
// p-values and everything else stays as without the option; a missing tail file, or one
// that differs from the manifest, stops the run with a message naming it.
TEST(ReferenceTool, TailPValuesRankCallsByTheirOwnScores) {
    TempDir work;
    const auto built = RunCommand(kTool + kSmallBuild + " --threads 2", work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    const PlatformFiles f = PlatformFileNames(0);
    const std::string manifest = ReadFile(work.file("configfile/" + std::string(kManifestFile)));
    for (const std::string infix : {"", ".refine"})
        for (const std::string& table :
             {DeletionTableName(f, infix), DuplicationTableName(f, infix)}) {
            const std::string tail = table + kScoreTailSuffix;
            EXPECT_EQ(ReadScoreTailFile(work.file("configfile/" + tail), 3).size(), 8u) << tail;
            EXPECT_NE(manifest.find(tail + "\t"), std::string::npos) << tail;
        }

    fs::copy_file(work.file("configfile/" + DeletionTableName(f, "")), work.file("del.table"));
    fs::copy_file(work.file("configfile/" + DuplicationTableName(f, "")), work.file("dup.table"));
    ScoreTail tail;
    tail.fitted = true;
    tail.threshold = 4.0;
    tail.thresholdP = 0.5;
    tail.scale = 1.0;
    WriteScoreTailFile(work.file("del.table.tail"), std::vector<ScoreTail>(8, tail), 3);
    WriteScoreTailFile(work.file("dup.table.tail"), std::vector<ScoreTail>(8, ScoreTail{}), 3);
    const MarkerMap map = ReadMarkerMapFile(work.file("configfile/Illumina.550k.pfb"));
    WriteSample(work.file("sample.txt"), map, {{2, 100, 139, 1}, {4, 50, 59, 1}});
    WriteFile(work.file("list.txt"), "sample.txt\tS1\n");
    const std::string run = kCaller +
                            " --callcnv --filelist list.txt -pdel del.table -pdup dup.table";
    ASSERT_EQ(RunCommand(run + " --outfile classic.txt", work.path()).status, 0);
    const auto tailed = RunCommand(run + " --outfile tail.txt --tail-pvalues", work.path());
    ASSERT_EQ(tailed.status, 0) << tailed.err;

    const std::string classicText = ReadFile(work.file("classic.txt"));
    const std::string tailText = ReadFile(work.file("tail.txt"));
    auto rows = [](const std::string& text) {
        std::vector<std::vector<std::string>> all;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) all.push_back(testing::TabFields(line));
        return all;
    };
    const auto classic = rows(classicText), tailRows = rows(tailText);
    ASSERT_EQ(classic.size(), tailRows.size()) << classicText << tailText;
    std::vector<std::string> deletionPValues, deletionScores;
    for (std::size_t i = 0; i < classic.size(); ++i) {
        ASSERT_EQ(tailRows[i].size(), 14u);
        std::vector<std::string> a = classic[i], b = tailRows[i];
        if (b[10] == "1") {
            // The score is shown to 6 digits: the p-value of the shown score agrees to about
            // 5e-5 relative (scale 1).
            const double expected = TailP(tail, std::stod(b[12]));
            EXPECT_NEAR(std::stod(b[13]), expected, expected * 1e-4) << b[12];
            deletionScores.push_back(b[12]);
            deletionPValues.push_back(b[13]);
            a.pop_back();
            b.pop_back();
        }
        EXPECT_EQ(a, b) << "row " << i;
    }
    ASSERT_GE(deletionScores.size(), 2u) << tailText;
    for (std::size_t i = 0; i < deletionScores.size(); ++i)
        for (std::size_t j = i + 1; j < deletionScores.size(); ++j)
            if (deletionScores[i] != deletionScores[j]) {
                EXPECT_NE(deletionPValues[i], deletionPValues[j]) << deletionScores[i];
            }
    std::set<std::string> distinctScores(deletionScores.begin(), deletionScores.end());
    EXPECT_GE(distinctScores.size(), 2u) << tailText;

    // The built folder's own tails, plain and refine mode.
    for (const std::string mode : {"", " --refine"})
        EXPECT_EQ(RunCommand(kCaller +
                                 " --callcnv --filelist list.txt --outfile own.txt "
                                 "--tail-pvalues" +
                                 mode,
                             work.path())
                      .status,
                  0)
            << mode;

    fs::remove(work.file("dup.table.tail"));
    const auto missing = RunCommand(run + " --outfile missing.txt --tail-pvalues", work.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Score tail file dup.table.tail could not be opened"),
              std::string::npos)
        << missing.err;
    EXPECT_FALSE(fs::exists(work.file("missing.txt")));
    EXPECT_EQ(RunCommand(run + " --outfile missing.txt", work.path()).status, 0);

    const std::string folderTail = work.file("configfile/" + DeletionTableName(f, "") +
                                             kScoreTailSuffix);
    WriteScoreTailFile(folderTail, std::vector<ScoreTail>(8, tail), 3);
    const auto changed = RunCommand(kCaller +
                                        " --callcnv --filelist list.txt --outfile changed.txt "
                                        "--tail-pvalues",
                                    work.path());
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(changed.err.find(DeletionTableName(f, "") + kScoreTailSuffix), std::string::npos)
        << changed.err;
}

// Current arrays put far more than 100,000 markers on a chromosome; the caller's readers
// hold any number, so the builder takes such a map and a call beyond marker 100,000 works.
TEST(ReferenceTool, BuildsAMapWithMoreThanOneHundredThousandMarkersOnAChromosome) {
    TempDir work;
    std::string text = "Name\tChr\tPosition\tPFB\n";
    for (int i = 0; i < 100200; ++i)
        text += "rs" + std::to_string(i + 1) + "\t1\t" + std::to_string(1000 + 20 * i) + "\t" +
                (i % 2 ? "0.3" : "0.6") + "\n";
    for (int i = 0; i < 200; ++i)
        text += "rs" + std::to_string(200001 + i) + "\t2\t" + std::to_string(5000 + 500 * i) +
                "\t0.5\n";
    WriteFile(work.file("big.pfb"), text);
    const auto built = RunCommand(kTool + " --map big.pfb --null-samples 2 -q", work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    const MarkerMap map = ReadMarkerMapFile(work.file("configfile/Illumina.550k.pfb"));
    ASSERT_EQ(map.size(), 100400);
    ExpectCallerFindsPlantedDeletion(work, map, {1, 100100, 100139, 1});
}

// A user's map (header, sorted by name, markers off the autosomes or, under --names classic,
// outside the rs/cn rule) and cohort: the map is written in position order, panel codes count
// the B allele whichever allele of the .bim it is, markers the cohort lacks get missing
// codes, and the caller runs on the result.
TEST(ReferenceTool, BuildsFromAGivenMapAndAPlinkCohort) {
    TempDir work;
    const MarkerMap map = SynthesizeMarkerMap(6000, 11);
    std::vector<int> byName(map.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(),
              [&](int a, int b) { return map.name[a] < map.name[b]; });
    std::string mapText = "Name\tChr\tPosition\tPFB\n";
    char pfb[32];
    for (int g : byName) {
        std::snprintf(pfb, sizeof pfb, "%.4f", map.pfb[g]);
        mapText += map.name[g] + "\t" + std::to_string(map.chr[g]) + "\t" +
                   std::to_string(map.pos[g]) + "\t" + pfb + "\n";
    }
    mapText += "rs1\tX\t500\t0.5\nSNP_A-1\t1\t500\t0.5\n";
    WriteFile(work.file("map.pfb"), mapText);

    // 200 samples in Hardy-Weinberg proportions at the map's frequencies; every 50th SNP is
    // absent, and at odd map indices the B allele is the .bim's first allele.
    constexpr int kSamples = 200;
    Rng rng(12);
    std::vector<std::string> names;
    std::vector<std::vector<PlinkCall>> calls;
    std::vector<std::vector<int>> bAlleles(map.size());
    for (int g = 0; g < map.size(); ++g) {
        if (IsCopyNumberProbe(map.name[g]) || g % 50 == 0) continue;
        names.push_back(map.name[g]);
        calls.emplace_back(kSamples);
        for (int s = 0; s < kSamples; ++s) {
            const int b = (rng.uniform() < map.pfb[g]) + (rng.uniform() < map.pfb[g]);
            bAlleles[g].push_back(b);
            const int second = g % 2 ? 2 - b : b;
            calls.back()[s] = second == 0   ? PlinkCall::kHomozygousFirst
                              : second == 1 ? PlinkCall::kHeterozygous
                                            : PlinkCall::kHomozygousSecond;
        }
    }
    WritePlinkSet(work.file("cohort"), names, calls);

    const auto built = RunCommand(
        kTool + " --map map.pfb --names classic --plink cohort --null-samples 6 -q", work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    const MarkerMap written = ReadMarkerMapFile(work.file("configfile/Illumina.550k.pfb"));
    EXPECT_EQ(written.name, map.name);
    EXPECT_EQ(written.pos, map.pos);

    std::istringstream panel(ReadFile(work.file("configfile/Illumina.550K.training.genotype")));
    std::string line;
    int checked = 0;
    for (int g = 0; g < map.size() && std::getline(panel, line); ++g) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        ASSERT_EQ(name, map.name[g]);
        std::vector<int> codes;
        for (int code; fields >> code;) codes.push_back(code);
        ASSERT_EQ(codes.size(), 300u) << name;
        // Frequencies far from 1/2 leave no doubt which allele is B.
        const bool clear = map.pfb[g] < 0.3 || (map.pfb[g] > 0.7 && map.pfb[g] <= 1.0);
        for (int s = 0; s < 300; ++s) {
            if (bAlleles[g].empty() || s >= kSamples) {
                ASSERT_EQ(codes[s], 9) << name;
            } else if (clear) {
                ASSERT_EQ(codes[s], bAlleles[g][s]) << name << " sample " << s;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000 * kSamples);
    ExpectPValueTables(work.file("configfile"));
    ExpectCallerFindsPlantedDeletion(work, map);
}

TEST(ReferenceTool, SameOptionsGiveIdenticalFilesWhateverTheThreads) {
    TempDir first, second;
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --threads 1 --seed 5", first.path()).status, 0);
    // Missing parent folders of --out are made; a trailing slash names the same folder.
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --threads 3 --seed 5 --out new/ref/configfile/",
                         second.path())
                  .status,
              0);
    EXPECT_EQ(FolderFiles(second.file("new/ref")), std::vector<std::string>{"configfile"});
    for (const std::string& name : PlatformFolder(0))
        EXPECT_TRUE(ReadFile(first.file("configfile/" + name)) ==
                    ReadFile(second.file("new/ref/configfile/" + name)))
            << name;
    // Another platform built into the same folder adds its files beside the first.
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --platform 2", first.path()).status, 0);
    const std::vector<std::string> files = FolderFiles(first.file("configfile"));
    for (const std::string& name : PlatformFolder(2))
        EXPECT_TRUE(std::binary_search(files.begin(), files.end(), name)) << name;
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), "Illumina.550k.pfb"));
}

TEST(ReferenceTool, FailuresExitOneAndLeaveNoFolder) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {" --map absent.pfb",
         "arraycnv-reference: error: Marker map file absent.pfb could not be opened"},
        {" --map absent.pfb --out new/ref/configfile",
         "Marker map file absent.pfb could not be opened"},
        {" --plink absent", "arraycnv-reference: error: PLINK file absent.fam could not be opened"},
        {" --threads two",
         "option --threads: expected a number, got 'two'\nTry 'arraycnv-reference --help'."},
    };
    for (const Case& c : cases) {
        TempDir work;
        const auto result = RunCommand(kTool + " -q" + c.args, work.path());
        EXPECT_EQ(result.status, 1) << c.args;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(FolderFiles(work.path()).empty()) << c.args;
    }
    TempDir work;
    const auto help = RunCommand(kTool + " --help", work.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: arraycnv-reference"), std::string::npos);
}

// The faults a folder meets after its build: a copy cut short, a file changed in place, a file
// of another build (a rebuild killed halfway left one behind), a file removed. The caller
// refuses each with one message naming the file, and writes nothing.
TEST(ReferenceTool, CallerRefusesAFolderThatDiffersFromItsManifest) {
    TempDir work, other;
    ASSERT_EQ(RunCommand(kTool + kSmallBuild, work.path()).status, 0);
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --seed 7", other.path()).status, 0);
    const MarkerMap map = ReadMarkerMapFile(work.file("configfile/Illumina.550k.pfb"));
    WriteSample(work.file("sample.txt"), map, {});
    WriteFile(work.file("list.txt"), "sample.txt\tS1\n");
    const std::string call = kCaller + " --callcnv --filelist list.txt --outfile calls.txt";
    // The first run also writes the cache, which a changed file must not get past.
    ASSERT_EQ(RunCommand(call, work.path()).status, 0);
    fs::remove(work.file("calls.txt"));

    const PlatformFiles f = PlatformFileNames(0);
    const std::string cfg = work.file("configfile/");
    const std::string panel = ReadFile(cfg + f.genotypes);
    const std::string mapText = ReadFile(cfg + f.markerMap);
    std::string table = ReadFile(cfg + DeletionTableName(f, ""));
    const std::string original = table;
    table[table.find_first_of("123456789")] ^= 1;  // another digit, same size
    const struct {
        const char* fault;
        std::string file;
        std::optional<std::string> text;  // none: the file is removed
    } cases[] = {
        {"a training panel cut to 2 lines", f.genotypes,
         panel.substr(0, panel.find('\n', panel.find('\n') + 1) + 1)},
        {"a marker map cut in half", f.markerMap, mapText.substr(0, mapText.size() / 2)},
        {"a p-value table changed in place", DeletionTableName(f, ""), table},
        {"the training panel of another build", f.genotypes,
         ReadFile(other.file("configfile/" + f.genotypes))},
        {"a table the run does not read, removed", DuplicationTableName(f, ".refine"),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string path = cfg + c.file;
        const std::string kept = ReadFile(path);
        if (c.text)
            WriteFile(path, *c.text);
        else
            fs::remove(path);
        const auto r = RunCommand(call, work.path());
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("\nReference file ./configfile/" + c.file + " "), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("manifest ./configfile/manifest.tsv describes"), std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(work.file("calls.txt")));
        WriteFile(path, kept);
    }
    const auto intact = RunCommand(call, work.path());
    EXPECT_EQ(intact.status, 0) << intact.err;
}

// Under a memory limit the worker threads cannot all get a stack; the build ends with a
// message and exit 1, its staging folder removed, instead of aborting.
TEST(ReferenceTool, WorkerThreadsThatCannotStartEndTheBuildWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
#endif
    TempDir work;
    // 64 thread stacks of 8 MiB need more than the whole limit.
    const auto r = RunCommand("ulimit -s 8192; ulimit -v 300000; " + kTool +
                                  " --markers 6000 --null-samples 64 --threads 64 -q",
                              work.path());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("arraycnv-reference: error: could not start worker thread "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    EXPECT_TRUE(FolderFiles(work.path()).empty());
}

}  // namespace
}  // namespace arraycnv
