// Faults a lab meets when thousands of runs go unattended: a full disk, a file size limit, a
// folder it may not write, sample files that vanish or end early, odd reference files. Each
// must end with a clear message and the documented exit status, and keep what was written.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

const std::vector<int> kMarkers = {60, 40};

std::string Tool(const std::string& name) {
    return std::string(ARRAYCNV_BIN_DIR) + (name == "arraycnv" ? "" : "/" + name.substr(9)) + "/" +
           name;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Every line of a results file has its 14 fields and its line end.
void ExpectWholeRows(const std::string& results) {
    EXPECT_TRUE(results.empty() || results.back() == '\n') << results;
    for (const std::string& row : Lines(results)) {
        std::vector<std::string> fields;
        std::stringstream split(row);
        for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
        EXPECT_EQ(fields.size(), 14u) << row;
    }
}

class FaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTinyReference(dir.path(), kMarkers);
        // s2 carries a one-copy deletion, so that its run appends rows.
        WriteFile(dir.file("s1.txt"), TinySampleFile(kMarkers, {}, 1));
        WriteFile(dir.file("s2.txt"), TinySampleFile(kMarkers, {{1, 20, 35, -0.9f}}, 2));
        WriteFile(dir.file("s3.txt"), TinySampleFile(kMarkers, {}, 3));
    }
    CommandResult Run(const std::string& args, const std::string& before = "") {
        return RunCommand(before + Tool("arraycnv") + " --callcnv " + args, dir.path());
    }
    // The rows a run of s2 under the given ID appends on its own.
    std::string RowsOfS2(const std::string& id) {
        WriteFile(dir.file("one.list"), "s2.txt " + id + "\n");
        const CommandResult r = Run("--filelist one.list --outfile one.txt --no-cache");
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string rows = ReadFile(dir.file("one.txt"));
        std::filesystem::remove(dir.file("one.txt"));
        return rows;
    }
    TempDir dir;
};

TEST_F(FaultTest, FullDiskStopsTheRunAtTheFirstRowsItCannotWrite) {
    WriteFile(dir.file("list.txt"), "s2.txt S2\ns1.txt S1\n");
    const CommandResult r = Run("--filelist list.txt --outfile /dev/full --no-cache");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        Contains(r.err, "\nCould not write to results file /dev/full: No space left on device\n"))
        << r.err;
    EXPECT_FALSE(Contains(r.err, "CNV results saved"));
    // S2's quality line went out before its rows; the run ends there.
    ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(r.out.rfind("S2\t", 0), 0u);
}

TEST_F(FaultTest, FileSizeLimitKeepsEveryRowAppendedBeforeItWhole) {
    const std::string rows = RowsOfS2("S2");
    ASSERT_FALSE(rows.empty());
    // ulimit -f counts 512-byte blocks: 128 of them. Earlier runs left the file just short of
    // the limit: S2's rows still fit, S3's (as long as S2's) do not.
    const std::size_t limit = 128 * 512;
    const std::string earlier = std::string(limit - rows.size() - rows.size() / 2 - 1, 'x') + "\n";
    WriteFile(dir.file("out.txt"), earlier);
    WriteFile(dir.file("list.txt"), "s2.txt S2\ns2.txt S3\ns2.txt S4\n");
    // The reference cache is far beyond the limit: the run must do without it, not die.
    const CommandResult r = Run("--filelist list.txt --outfile out.txt", "ulimit -f 128; ");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "\nCould not write to results file out.txt: File too large\n"))
        << r.err;
    EXPECT_EQ(ReadFile(dir.file("out.txt")), earlier + rows);
    EXPECT_EQ(Lines(r.out).size(), 2u) << r.out;  // S2, and S3 whose rows were refused
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("configfile")))
        EXPECT_FALSE(Contains(entry.path().filename().string(), ".tmp")) << entry.path();
}

TEST_F(FaultTest, StandardOutputThatCannotBeWrittenFailsTheRunAndKeepsTheCalls) {
    WriteFile(dir.file("list.txt"), "s2.txt S2\n");
    const std::string rows = RowsOfS2("S2");
    const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache >/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "\nCould not write the quality lines to standard output\n"))
        << r.err;
    EXPECT_EQ(ReadFile(dir.file("out.txt")), rows);
}

TEST_F(FaultTest, ResultsFolderThatCannotBeWrittenStopsTheRunBeforeAnySample) {
    WriteFile(dir.file("list.txt"), "s1.txt S1\n");
    const CommandResult absent = Run("--filelist list.txt --outfile nofolder/out.txt --no-cache");
    EXPECT_EQ(absent.status, 1);
    EXPECT_TRUE(
        Contains(absent.err, "Results file nofolder/out.txt could not be opened for appending"))
        << absent.err;
    EXPECT_EQ(absent.out, "");

    // Permissions do not stop root: as root, the caller runs as the user nobody.
    std::string asUser;
    if (::geteuid() == 0) {
        asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        if (RunCommand(asUser + "test -x " + Tool("arraycnv"), dir.path()).status != 0)
            GTEST_SKIP() << "running as root, and nobody cannot run the caller: a read-only "
                            "folder would be writable";
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    }
    std::filesystem::create_directory(dir.file("ro"));
    ASSERT_EQ(::chmod(dir.file("ro").c_str(), 0555), 0);
    const CommandResult r = Run("--filelist list.txt --outfile ro/out.txt --no-cache", asUser);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "Results file ro/out.txt could not be opened for appending"))
        << r.err;
    EXPECT_EQ(r.out, "");
}

// The first sample file is a pipe whose writer acts only once the caller opens it: it removes
// or cuts the sample files that come later, then hands over the first sample. So the faults
// happen mid-run, after the reference and the sample list were read.
TEST_F(FaultTest, SampleFilesThatVanishOrEndEarlyMidRun) {
    ASSERT_EQ(::mkfifo(dir.file("first.pipe").c_str(), 0644), 0);
    const std::string s2 = ReadFile(dir.file("s2.txt"));
    // s4 ends in the middle of a line, halfway through its markers.
    WriteFile(dir.file("s4.full"), s2.substr(0, s2.size() / 2 + 7));
    WriteFile(dir.file("list.txt"), "first.pipe S1\ns3.txt S3\ns4.txt S4\ns2.txt S2\n");
    // The time limit frees the writer should the caller never open the pipe.
    const std::string writer =
        "timeout 60 sh -c 'exec 3>first.pipe; rm s3.txt; mv s4.full s4.txt; cat s1.txt >&3' & ";
    const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache", writer);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err,
                         "\nReading File:... 2 ... s3.txtIntensity file s3.txt could not "
                         "be opened: No such file or directory\n"))
        << r.err;
    EXPECT_EQ(Lines(r.err).back(),
              "1 sample could not be read; no quality line or calls were written for it.");
    // A file that ends early reads as a file with fewer markers: the rest are missing.
    const auto quality = Lines(r.out);
    ASSERT_EQ(quality.size(), 3u) << r.out;
    EXPECT_EQ(quality[0].rfind("S1\t", 0), 0u);
    EXPECT_EQ(quality[1].rfind("S4\t", 0), 0u);
    EXPECT_EQ(quality[2].rfind("S2\t", 0), 0u);
    const std::string results = ReadFile(dir.file("out.txt"));
    ExpectWholeRows(results);
    EXPECT_TRUE(Contains(results, "S2\t1\t")) << results;
}

// Reference files that are unusual but readable: the run goes through and its rows are whole.
TEST_F(FaultTest, UnusualButReadableReferenceFiles) {
    const std::string map = ReadFile(dir.file("configfile/Illumina.550k.pfb"));
    const std::string panel = ReadFile(dir.file("configfile/Illumina.550K.training.genotype"));
    std::string longLine = "rs1_0";
    for (int i = 0; i < 10000; ++i) longLine += i % 2 ? " 1" : " 2";
    const struct {
        const char* fault;
        std::string map, panel;
        std::string sample;
    } cases[] = {
        {"a marker name listed twice", map + "rs1_5\t2\t99000\t0.5\n", panel, ""},
        {"a chromosome with a single marker", map + "rs3_0\t3\t5000\t0.5\n", panel,
         "rs3_0\t0.5\t0.1\n"},
        {"a panel line of 10,000 values", map, longLine + "\n" + panel, ""},
    };
    WriteFile(dir.file("list.txt"), "s2.txt S2\ns1.txt S1\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        WriteFile(dir.file("configfile/Illumina.550k.pfb"), c.map);
        WriteFile(dir.file("configfile/Illumina.550K.training.genotype"), c.panel);
        WriteFile(dir.file("s2.txt"), TinySampleFile(kMarkers, {{1, 20, 35, -0.9f}}, 2) + c.sample);
        std::filesystem::remove(dir.file("out.txt"));
        const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Lines(r.out).size(), 2u) << r.out;
        const std::string results = ReadFile(dir.file("out.txt"));
        ExpectWholeRows(results);
        EXPECT_TRUE(Contains(results, "S2\t1\t")) << results;
    }
}

// A folder made by hand has no manifest to check it against: files cut short are warned of
// (the run goes on, as it always has), and a well-formed folder gets no warning.
TEST_F(FaultTest, HandMadeReferenceFilesCutShortAreWarnedOf) {
    const std::string cfg = dir.file("configfile/");
    const std::string map = ReadFile(cfg + "Illumina.550k.pfb");
    const std::string panel = ReadFile(cfg + "Illumina.550K.training.genotype");
    const std::string table = ReadFile(cfg + "Illumina.550.p.Del");
    auto firstLines = [&](int count) {
        std::size_t end = 0;
        for (int line = 0; line < count; ++line) end = panel.find('\n', end) + 1;
        return panel.substr(0, end);
    };
    const struct {
        const char* fault;
        std::string file, text;
        std::string warning;  // empty: none
    } cases[] = {
        {"none", "Illumina.550k.pfb", map, ""},
        {"a training panel of 90% of the markers", "Illumina.550K.training.genotype",
         firstLines(90), ""},
        {"a training panel cut to 2 lines", "Illumina.550K.training.genotype", firstLines(2),
         "Warning: training genotype file ./configfile/Illumina.550K.training.genotype has lines "
         "for 2 "
         "of the map's 100 markers (2%); the others count as genotype 0 in every panel sample. Is "
         "the file cut short, or made for another map?\n"},
        {"a training panel of 89% of the markers", "Illumina.550K.training.genotype",
         firstLines(89), "has lines for 89 of the map's 100 markers (89%)"},
        {"a marker map cut in the middle of a line", "Illumina.550k.pfb",
         map.substr(0, map.size() - 3),
         "Warning: reference file ./configfile/Illumina.550k.pfb ends in the middle of a line (no "
         "line end after its last record): is it cut short?\n"},
        {"a p-value table without its last line end", "Illumina.550.p.Del",
         table.substr(0, table.size() - 1),
         "Warning: reference file ./configfile/Illumina.550.p.Del ends in the middle of a line"},
    };
    WriteFile(dir.file("list.txt"), "s2.txt S2\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string kept = ReadFile(cfg + c.file);
        WriteFile(cfg + c.file, c.text);
        // From the text files and from the cache they leave: the cut files are warned of either
        // way.
        for (const char* cache : {" --no-cache", " --cache cache", " --cache cache"}) {
            std::filesystem::remove(dir.file("out.txt"));
            const CommandResult r = Run("--filelist list.txt --outfile out.txt" +
                                        std::string(cache));
            EXPECT_EQ(r.status, 0) << r.err;
            if (c.warning.empty()) {
                EXPECT_FALSE(Contains(r.err, "Warning")) << r.err;
            } else {
                EXPECT_TRUE(Contains(r.err, c.warning)) << r.err;
            }
            EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
        }
        std::filesystem::remove_all(dir.file("cache"));
        WriteFile(cfg + c.file, kept);
    }
}

TEST_F(FaultTest, MapWithoutAutosomesStopsTheRunAndLeavesTheResultsAlone) {
    WriteFile(dir.file("configfile/Illumina.550k.pfb"), "rs1\tX\t100\t0.5\nrs2\tY\t200\t0.5\n");
    WriteFile(dir.file("out.txt"), "earlier rows\n");
    WriteFile(dir.file("list.txt"), "s1.txt S1\n");
    const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err,
                         "\nMAP file ./configfile/Illumina.550k.pfb holds no marker of "
                         "chromosomes 1-22 named cn* or rs*\n"))
        << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(dir.file("out.txt")), "earlier rows\n");
}

TEST_F(FaultTest, SampleWithoutAnyLrrIsReportedAndNotCalled) {
    std::string sample = "Name\tB Allele Freq\tLog R Ratio\n";
    for (int c = 1; c <= 2; ++c)
        for (int i = 0; i < kMarkers[static_cast<std::size_t>(c - 1)]; ++i)
            sample += "rs" + std::to_string(c) + "_" + std::to_string(i) + "\t0.5\tNaN\n";
    WriteFile(dir.file("empty.txt"), sample);
    WriteFile(dir.file("list.txt"), "empty.txt E\ns2.txt S2\n");
    const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto quality = Lines(r.out);
    ASSERT_EQ(quality.size(), 2u) << r.out;
    EXPECT_EQ(quality[0].rfind("E\t", 0), 0u) << quality[0];
    const std::string results = ReadFile(dir.file("out.txt"));
    ExpectWholeRows(results);
    EXPECT_FALSE(Contains(results, "E\t")) << results;
    EXPECT_TRUE(Contains(results, "S2\t1\t")) << results;
}

// Files that open but hold no marker of the map would be called as a sample with every value
// missing and reported with a quality line: each is a sample not read, named with its count.
TEST_F(FaultTest, SampleFileWithNoMapMarkerIsNotReadAndFailsTheRun) {
    ASSERT_EQ(RunCommand("gzip -c s1.txt > s1.txt.gz", dir.path()).status, 0);
    WriteFile(dir.file("header.txt"), "Name\tB Allele Freq\tLog R Ratio\n");
    WriteFile(dir.file("other.txt"),
              "Name\tB Allele Freq\tLog R Ratio\ncnvi0001\t0.5\t0.1\n"
              "kgp22\t0.1\t-0.2\n");
    for (const char* file : {"/dev/null", "s1.txt.gz", "header.txt", "other.txt"}) {
        SCOPED_TRACE(file);
        WriteFile(dir.file("list.txt"), std::string(file) + " X\ns2.txt S2\n");
        std::filesystem::remove(dir.file("out.txt"));
        const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache");
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(Contains(r.err, "\nReading File:... 1 ... " + std::string(file) +
                                        "\nIntensity file " + file +
                                        ": 0 of 100 map markers found; the sample is not read\n"))
            << r.err;
        EXPECT_EQ(Lines(r.err).back(),
                  "1 sample could not be read; no quality line or calls were written for it.");
        ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
        EXPECT_EQ(r.out.rfind("S2\t", 0), 0u);
        EXPECT_TRUE(Contains(ReadFile(dir.file("out.txt")), "S2\t1\t"));
    }
}

// A sample file that lacks many of the map's markers is called, with one line on standard
// error; standard output is what it always was.
TEST_F(FaultTest, SampleFileWithFewerThanNinetyPercentOfTheMapIsReported) {
    const std::vector<std::string> lines = Lines(ReadFile(dir.file("s1.txt")));
    auto firstMarkers = [&](int markers) {
        std::string text;
        for (int i = 0; i <= markers; ++i) text += lines[static_cast<std::size_t>(i)] + "\n";
        return text;
    };
    WriteFile(dir.file("s89.txt"), firstMarkers(89));
    WriteFile(dir.file("s90.txt"), firstMarkers(90));
    WriteFile(dir.file("list.txt"), "s89.txt A\ns90.txt B\n");
    const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Contains(r.err,
                         "\nReading File:... 1 ... s89.txt...Done.  \nIntensity file "
                         "s89.txt: 89 of 100 map markers found (fewer than 90%); the "
                         "others are missing\nNormalizing:... "))
        << r.err;
    EXPECT_TRUE(Contains(r.err, "\nReading File:... 2 ... s90.txt...Done.  \nNormalizing:... "))
        << r.err;
    const auto quality = Lines(r.out);
    ASSERT_EQ(quality.size(), 2u) << r.out;
    EXPECT_EQ(quality[0].rfind("A\t", 0), 0u);
    EXPECT_EQ(quality[1].rfind("B\t", 0), 0u);
}

// A file without line ends is no sample file; reading it whole could exhaust the memory and
// end the run. It costs only its own sample.
TEST_F(FaultTest, SampleFileWithoutLineEndsIsNotReadAndTheRunGoesOn) {
    std::string endless;
    while (endless.size() < (std::size_t{4} << 20)) endless += "rs1_0 0.5 0.1 ";
    WriteFile(dir.file("endless.txt"), endless);
    WriteFile(dir.file("list.txt"), "endless.txt E\ns2.txt S2\n");
    const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err,
                         "\nReading File:... 1 ... endless.txt\nIntensity file endless.txt: "
                         "line 1 is 4194304 bytes or longer (no line end), more than a "
                         "sample file's line may hold; the sample is not read\n"))
        << r.err;
    ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(r.out.rfind("S2\t", 0), 0u);
}

// A sample file that cannot be opened says why: a missing file is not the only reason.
TEST_F(FaultTest, SampleFileThatCannotBeOpenedGivesTheSystemsReason) {
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"absent.txt", "No such file or directory"},
        {"s1.txt/inside.txt", "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WriteFile(dir.file("list.txt"), std::string(c.path) + " X\n");
        const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache");
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(Contains(r.err, "Intensity file " + std::string(c.path) +
                                        " could not be opened: " + c.reason + "\n"))
            << r.err;
    }
}

// The list is read as tokens two at a time across lines, as ever; lines that do not hold a
// path and an ID, and IDs listed twice, are named. A list of an odd number of tokens cannot
// be paired as meant, so no sample is read.
TEST_F(FaultTest, SampleListLinesOfOtherThanTwoTokensAndSharedIdsAreNamed) {
    const std::string warned = "Sample list list.txt: line ";
    const struct {
        const char* fault;
        const char* list;
        int status;
        std::vector<std::string> messages;
        int samples;
    } cases[] = {
        {"an ID with a space",
         "s1.txt sample one\ns2.txt S2\n",
         1,
         {"\n" + warned +
              "1 holds 3 tokens, not a file path and a sample ID; tokens pair up "
              "across lines, so the pairs after it shift\n",
          "\nSample list list.txt holds 5 tokens, an odd number: each sample needs a file path "
          "and an ID, so no sample is called\n"},
         0},
        {"path and ID on lines of their own",
         "s1.txt\nS1\ns2.txt S2\n",
         0,
         {"\n" + warned + "1 holds 1 token,", "\n" + warned + "2 holds 1 token,"},
         2},
        {"one ID for two files",
         "s1.txt S1\n\ns2.txt S2\ns3.txt S1\n",
         0,
         {"\nSample list list.txt: sample ID S1 on line 1 and again on line 4; the rows of both "
          "files will carry it\nReading File:... 1 ... s1.txt"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        WriteFile(dir.file("list.txt"), c.list);
        const CommandResult r = Run("--filelist list.txt --outfile out.txt --no-cache");
        EXPECT_EQ(r.status, c.status) << r.err;
        for (const std::string& message : c.messages)
            EXPECT_TRUE(Contains(r.err, message)) << r.err;
        EXPECT_EQ(Lines(r.out).size(), static_cast<std::size_t>(c.samples)) << r.out;
        if (c.samples == 0) {
            EXPECT_FALSE(Contains(r.err, "Reading File")) << r.err;
        }
    }
}

TEST_F(FaultTest, UnknownPlatformNamesThePlatformsThatExist) {
    WriteFile(dir.file("list.txt"), "s1.txt S1\n");
    const CommandResult r = Run("--filelist list.txt --outfile out.txt --platform 3");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err,
                         "\nMAP file  could not be opened\n--platform 3 selects no "
                         "reference files: the platforms are 0 (Illumina 550k), 1 "
                         "(Illumina 610k) and 2 (Illumina 660k)\n"))
        << r.err;
}

// Every tool checks at its end that standard output took what it wrote.
TEST(ToolOutputTest, EveryToolFailsWhenStandardOutputCannotBeWritten) {
    TempDir dir;
    for (const char* tool : {"arraycnv-reference", "arraycnv-simulate", "arraycnv-evaluate",
                             "arraycnv-convert", "arraycnv-plot", "arraycnv-family"}) {
        SCOPED_TRACE(tool);
        const CommandResult ok = RunCommand(Tool(tool) + " --help", dir.path());
        EXPECT_EQ(ok.status, 0) << ok.err;
        EXPECT_FALSE(ok.out.empty());
        const CommandResult r = RunCommand(Tool(tool) + " --help >/dev/full", dir.path());
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.err, std::string(tool) + ": error: could not write standard output\n");
    }
}

}  // namespace
}  // namespace arraycnv::testing
