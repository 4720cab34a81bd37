/*
 * Runs the reference builder and the caller as separate programs in temporary folders and judges
 * them by exit status, output and files. The main test builds a small reference, simulates a
 * sample on that reference's own map with a deletion planted in it, and expects the caller to
 * report it. The others compare builds with different thread counts and check that failed builds
 * leave nothing behind. The helpers list folders in sorted order, parse results lines and write
 * the simulated sample.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "model/marker_map.h"
#include "model/mosaic.h"
#include "model/sample_signal.h"
#include "reference/reference_files.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

const std::string kTool = std::string(ARRAYCNV_BIN_DIR) + "/reference/arraycnv-reference";
const std::string kCaller = std::string(ARRAYCNV_BIN_DIR) + "/arraycnv";
// The leading space lets this be appended straight to the program path.
const std::string kSmallBuild = " --markers 6000 --null-samples 6 -q";

std::vector<std::string> FolderFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    // directory_iterator gives no fixed order; the comparisons and the binary searches below need
    // sorted names.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> PlatformFolder(int platform) {
    // The first four names depend on the platform number, the last four are the same for every
    // platform.
    const PlatformFiles f = PlatformFileNames(platform);
    std::vector<std::string> names = {f.markerMap, f.genotypes, DeletionTableName(f, ""),
                                      DuplicationTableName(f, ""), kCorLdFile, kNcpFile,
                                      kZScoreFile, kSegmentFile};
    std::sort(names.begin(), names.end());
    return names;
}

// Fields of the results lines of one type code.
std::vector<std::vector<std::string>> ResultRows(const std::string& text, const std::string& type) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        std::string field;
        while (std::getline(in, field, '\t')) fields.push_back(field);
        // Keeps lines of exactly 14 fields. getline yields no field after a final tab, so a line
        // ending in an empty field counts one short and is dropped.
        if (fields.size() == 14 && fields[10] == type) rows.push_back(fields);
    }
    return rows;
}

// Writes an intensity file (header, then Name, BAF, LRR) of a sample simulated on map.
void WriteSample(const std::string& path, const MarkerMap& map, const std::vector<PlantedCnv>& cnvs) {
    // The fixed seed makes the sample repeatable. The mosaic and the signals draw from the same
    // generator in turn, so swapping the two steps changes the values.
    Rng rng(31);
    const HaplotypeMosaic mosaic(map, MosaicSettings{}, rng);
    std::vector<float> lrr, baf;
    SimulateSampleSignals(map, mosaic, cnvs, SampleSettings{}, rng, lrr, baf);
    std::string text = "Name\tB Allele Freq\tLog R Ratio\n";
    char buffer[64];
    for (int g = 0; g < map.size(); ++g) {
        // Nine significant digits are enough to recover a float exactly. BAF goes before LRR to
        // match the header, the reverse of the order in which the simulation returns them.
        std::snprintf(buffer, sizeof buffer, "\t%.9g\t%.9g\n", baf[g], lrr[g]);
        text += map.name[g] + buffer;
    }
    WriteFile(path, text);
}

TEST(ReferenceTool, CallerRunsEndToEndOnABuiltReference) {
    TempDir work;
    // The builder writes into configfile under the working directory, and the caller below is run
    // from the same place without being told a reference path.
    const auto built = RunCommand(kTool + kSmallBuild + " --threads 2", work.path());
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(FolderFiles(work.file("configfile")), PlatformFolder(0));
    EXPECT_EQ(FolderFiles(work.path()), std::vector<std::string>{"configfile"});

    const MarkerMap map = ReadMarkerMapFile(work.file("configfile/Illumina.550k.pfb"));
    ASSERT_EQ(map.size(), 6000);
    // Index of each chromosome's first marker in the whole map, looked up by chromosome number.
    const std::array<int, 24> starts = ChromosomeStarts(map);
    // A one-copy deletion of 40 markers inside chromosome 2.
    WriteSample(work.file("sample.txt"), map, {{2, 100, 139, 1}});
    WriteFile(work.file("list.txt"), "sample.txt\tS1\n");
    const auto called =
        RunCommand(kCaller + " --callcnv --filelist list.txt --outfile calls.txt", work.path());
    ASSERT_EQ(called.status, 0) << called.err;
    EXPECT_NE(called.out.find("S1\t"), std::string::npos) << "quality line";

    const std::string calls = ReadFile(work.file("calls.txt"));
    bool found = false;
    for (const auto& row : ResultRows(calls, "1")) {
        // The results count markers from 1 within their chromosome; subtracting 1 gives the
        // numbering used for the planted deletion, 100 to 139.
        const int first = std::stoi(row[2]) - 1, last = std::stoi(row[3]) - 1;
        // An overlap is enough: a call from 98 to 137 would pass, since the caller may place the
        // ends a little off.
        if (row[1] == "2" && first <= 139 && last >= 100) {
            found = true;
            // Adding the chromosome's start turns the number within chromosome 2 into an index of
            // the whole map.
            EXPECT_EQ(row[8], map.name[starts[2] + first]);
            const double p = std::stod(row[13]);
            EXPECT_GT(p, 0.0);
            EXPECT_LE(p, 1.0);
        }
    }
    EXPECT_TRUE(found) << calls;
}

TEST(ReferenceTool, SameOptionsGiveIdenticalFilesWhateverTheThreads) {
    TempDir first, second;
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --threads 1 --seed 5", first.path()).status, 0);
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --threads 3 --seed 5", second.path()).status, 0);
    // Comparing inside EXPECT_TRUE makes a mismatch print the file's name and not the contents of
    // both files.
    for (const std::string& name : PlatformFolder(0))
        EXPECT_TRUE(ReadFile(first.file("configfile/" + name)) ==
                    ReadFile(second.file("configfile/" + name)))
            << name;
    // Another platform built into the same folder adds its files beside the first.
    ASSERT_EQ(RunCommand(kTool + kSmallBuild + " --platform 2", first.path()).status, 0);
    const std::vector<std::string> files = FolderFiles(first.file("configfile"));
    for (const std::string& name : PlatformFolder(2))
        EXPECT_TRUE(std::binary_search(files.begin(), files.end(), name)) << name;
    // The map of platform 0 must survive the second build.
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), "Illumina.550k.pfb"));
}

TEST(ReferenceTool, FailuresExitOneAndLeaveNoFolder) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {" --map absent.pfb", "arraycnv-reference: error: Marker map file absent.pfb could not be opened"},
        {" --plink absent", "arraycnv-reference: error: PLINK file absent.fam could not be opened"},
        {" --threads two", "option --threads: expected a number, got 'two'\nTry 'arraycnv-reference --help'."},
    };
    for (const Case& c : cases) {
        // A new folder for each case, because the test ends by requiring it to be empty.
        TempDir work;
        const auto result = RunCommand(kTool + " -q" + c.args, work.path());
        EXPECT_EQ(result.status, 1) << c.args;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(FolderFiles(work.path()).empty()) << c.args;
    }
    TempDir work;
    const auto help = RunCommand(kTool + " --help", work.path());
    EXPECT_EQ(help.status, 0);
    // Help goes to standard output with status 0, while the errors above go to standard error with
    // status 1.
    EXPECT_NE(help.out.find("Usage: arraycnv-reference"), std::string::npos);
}

}  // namespace
}  // namespace arraycnv
