/*
 * Runs the caller as a user would, in a fresh folder with a 100-marker reference and three small
 * samples, and checks its exit status, both output streams and the results file. Most tests write
 * a list file, start the program through the fixture and compare text, often to the last
 * character, with timings masked. Quality lines are expected on standard output, progress and
 * faults on standard error, and calls in the results file. That file is appended to, so a test
 * that runs the program repeatedly must use new names or remove the old file before comparing
 * contents.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

// Markers of chromosomes 1 and 2. The expected messages spell out 60, 40 and their sum 100, so
// they must change along with these numbers.
const std::vector<int> kMarkers = {60, 40};

std::string Caller() { return std::string(ARRAYCNV_BIN_DIR) + "/arraycnv"; }

// Timings depend on the machine: compare them as "T".
std::string MaskTimes(const std::string& text) {
    // Just the digits are replaced, so the text and spacing around a time are still compared
    // exactly.
    return std::regex_replace(text, std::regex("Time: [0-9]+"), "Time: T");
}

// A line end at the very end of text adds no empty line, and a last line without one still counts,
// so the size is the number of lines written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTinyReference(dir.path(), kMarkers);
        // S2 carries a one-copy deletion on chromosome 1, markers 20-35.
        WriteFile(dir.file("s1.txt"), TinySampleFile(kMarkers, {}, 1));
        WriteFile(dir.file("s2.txt"), TinySampleFile(kMarkers, {{1, 20, 35, -0.9f}}, 2));
        WriteFile(dir.file("s3.txt"), TinySampleFile(kMarkers, {}, 3));
    }
    // args follow the fixed --outfile, and an --outfile among them takes its place; the test of
    // the cached reference relies on that to name a file for each run.
    CommandResult Run(const std::string& args) {
        return RunCommand(Caller() + " --callcnv --outfile out.txt " + args, dir.path());
    }
    TempDir dir;
};

TEST_F(RunTest, MessagesQualityLinesAndCalls) {
    WriteFile(dir.file("list.txt"), "s1.txt S1\ns2.txt S2\n");
    const CommandResult r = Run("--filelist list.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    // Every chromosome number is announced, also those without markers.
    std::string chromosomes;
    for (int c = 1; c <= 22; ++c) chromosomes += " " + std::to_string(c);
    // The list of numbers begins with a space of its own, so two spaces stand before the 1. No
    // quality line appears in this text, as it goes to standard output.
    const std::string sampleMessages = "...Done.  \nNormalizing:... \nCalling CNV:... " +
                                       chromosomes + "...Done. Time: T";
    EXPECT_EQ(MaskTimes(r.err),
              "Using Default Platform: Illumina 550k.\n"
              "\nCalling CNV on all chromosomes.\n"
              "\nChromosome 1\t60 SNPs\t \nChromosome 2\t40 SNPs\t "
              "\nRead configuration files ...Done.\n"
              "\nReading Training Genotype File... Total Number of Markers: 100...Done."
              "Time: T\nComputing Population Allele Frequency:... ...Done. Time: T"
              "\nReading File:... 1 ... s1.txt" +
                  sampleMessages + "\nReading File:... 2 ... s2.txt" + sampleMessages +
                  "\n\nCNV results saved to file: out.txt\n");
    const auto quality = Lines(r.out);
    ASSERT_EQ(quality.size(), 2u);
    // regex_match must cover the whole line: the id, a number that may be negative, and a last
    // value that starts with 0.1, with nothing after it.
    EXPECT_TRUE(std::regex_match(quality[0], std::regex("S1\t-?[0-9.e-]+\t0\\.1[0-9]*")))
        << quality[0];
    EXPECT_EQ(quality[1].rfind("S2\t", 0), 0u);

    const auto rows = Lines(ReadFile(dir.file("out.txt")));
    bool deletionFound = false;
    for (const std::string& row : rows) {
        std::vector<std::string> f;
        std::stringstream fields(row);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        ASSERT_EQ(f.size(), 14u) << row;
        // Results count markers from 1, so the planted 20-35 is 21-36 here. The call may start up
        // to three markers late (24) and end up to three early (33), which leaves room for the
        // sample's noise.
        if (f[0] == "S2" && f[1] == "1" && f[10] == "1" && std::stoi(f[2]) <= 24 &&
            std::stoi(f[3]) >= 33)
            deletionFound = true;
    }
    EXPECT_TRUE(deletionFound) << ReadFile(dir.file("out.txt"));
}

TEST_F(RunTest, SelectionByPairNumberAndLastPairWithoutLineEnd) {
    // Pairs are made from words, not lines: the empty line is skipped, and "s3.txt" at the end of
    // one line is joined with "S3" on the next. The pairs are S1 to S5 in order, so -sta 2 -end 3
    // picks S2 from s1.txt and S3 from s3.txt.
    WriteFile(dir.file("list.txt"), "s1.txt S1\n\ns1.txt S2 s3.txt\nS3\ns1.txt S4\ns3.txt S5");
    CommandResult r = Run("--filelist list.txt -sta 2 -end 3 -chrid 23");
    ASSERT_EQ(r.status, 0) << r.err;
    // Chromosome 23 has nothing to call, yet both samples still get their quality lines.
    EXPECT_EQ(Lines(r.out).size(), 2u);
    EXPECT_EQ(r.out.substr(0, 3), "S2\t");
    // The number in the message is the pair's place in the list, not a count of the samples read,
    // so the first one read here is 2.
    EXPECT_NE(r.err.find("\nReading File:... 2 ... s1.txt"), std::string::npos);
    EXPECT_NE(r.err.find("\nReading File:... 3 ... s3.txt"), std::string::npos);
    EXPECT_EQ(r.err.find("Reading File:... 1 "), std::string::npos);
    EXPECT_NE(r.err.find("\nCalling CNV on chromosomes 23.\n"), std::string::npos);
    EXPECT_NE(r.err.find("\nCalling CNV:... ...Done."), std::string::npos);  // no chromosome

    r = Run("--filelist list.txt -sta 5 -chrid 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 3), "S5\t");  // the last pair has no line end after it
    EXPECT_NE(r.err.find("\nCalling CNV:...  2...Done."), std::string::npos);
}

TEST_F(RunTest, ChromosomeChoiceAndPairRangeOutsideTheirLimits) {
    WriteFile(dir.file("list.txt"), "s1.txt S1\ns2.txt S2\ns3.txt S3\n");
    struct Case {
        std::string args, announcement, ids;
    };
    // A -chrid of 24, 0 or -3 means all chromosomes, while 23 is accepted as a choice. A start of
    // -3 or 0 begins at the first pair, and an end of 0 selects none, which is still a success
    // with status 0.
    const Case cases[] = {
        {"-chrid 24 -end 0", "all chromosomes.", ""},  // every pair counted and skipped
        {"-chrid 0 -sta -3 -end 1", "all chromosomes.", "S1 "},
        {"-chrid -3 -sta 0 -end 2", "all chromosomes.", "S1 S2 "},
        {"-chrid 23 -sta 3", "chromosomes 23.", "S3 "},
    };
    for (const Case& c : cases) {
        const CommandResult r = Run("--filelist list.txt " + c.args);
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find("\nCalling CNV on " + c.announcement + "\n"), std::string::npos)
            << c.args;
        std::string ids;
        // Each id is followed by a space, also the last, as in the expected "S1 S2 ". Joining them
        // checks the samples and their order at once.
        for (const std::string& line : Lines(r.out)) ids += line.substr(0, line.find('\t')) + " ";
        EXPECT_EQ(ids, c.ids) << c.args;
    }
}

TEST_F(RunTest, ResultsAreAppendedAcrossRuns) {
    WriteFile(dir.file("list.txt"), "s2.txt S2\n");
    ASSERT_EQ(Run("--filelist list.txt").status, 0);
    const std::string first = ReadFile(dir.file("out.txt"));
    // Without this check an empty file would pass the comparison below, since twice nothing is
    // nothing.
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(Run("--filelist list.txt").status, 0);
    EXPECT_EQ(ReadFile(dir.file("out.txt")), first + first);
}

TEST_F(RunTest, UnreadableSampleIsReportedSkippedAndFailsTheRun) {
    WriteFile(dir.file("list.txt"), "s1.txt S1\nmissing.txt SX\ns3.txt S3\n");
    // The unreadable sample stands between two good ones, to show that the run goes on after it.
    // Chromosome 23 leaves out the calling, which does not matter here.
    const CommandResult r = Run("--filelist list.txt -chrid 23");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.out).size(), 2u);
    EXPECT_EQ(r.out.find("SX"), std::string::npos);
    // The fault follows the file name directly, with no space or line end, because the progress
    // message is still open when the file fails to open.
    EXPECT_NE(r.err.find("\nReading File:... 2 ... missing.txtIntensity file missing.txt could "
                         "not be opened: No such file or directory\n"),
              std::string::npos);
    EXPECT_NE(r.err.find("\nReading File:... 3 ... s3.txt"), std::string::npos);
    const auto errLines = Lines(r.err);
    EXPECT_EQ(errLines.back(),
              "1 sample could not be read; no quality line or calls were written for it.");
}

TEST_F(RunTest, RefusedSettingsStopBeforeAnySampleIsRead) {
    WriteFile(dir.file("list.txt"), "s1.txt S1\n");
    struct Case {
        std::string args, message;
    };
    // 2 and 11 are the nearest values outside the allowed 3 to 10, so a limit that is off by one
    // shows up.
    const Case cases[] = {
        {"--filelist nolist.txt", "Intensity list file  nolist.txt  could not be opened\n"},
        {"--filelist list.txt -min 11", "these tables allow -min 3 to 10"},
        {"--filelist list.txt -min 2", "these tables allow -min 3 to 10"},
    };
    for (const Case& c : cases) {
        const CommandResult r = Run(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    // configfile is a folder, so it cannot be opened as a results file, and the run must find this
    // out before it writes a quality line.
    const CommandResult r = RunCommand(
        Caller() + " --callcnv --filelist list.txt --outfile configfile", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Results file configfile could not be opened for appending"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

// A reference file that cannot be opened ends the run with the reader's own text, written
// right where the loading messages stopped; a missing map is followed by how to get one.
TEST_F(RunTest, MissingReferenceFileEndsTheRunWhereTheLoadingMessagesStop) {
    WriteFile(dir.file("list.txt"), "s1.txt S1\n");
    const std::string start =
        "Using Default Platform: Illumina 550k.\n\nCalling CNV on all chromosomes.\n";
    const std::string map = "\nChromosome 1\t60 SNPs\t \nChromosome 2\t40 SNPs\t ";
    const std::string models = "\nRead configuration files ...Done.\n";
    struct Case {
        std::string removed, err;
    };
    // The expected text grows from case to case because each removed file is needed later in the
    // loading than the one before. The cases thus also fix the reading order: map, models, p-value
    // tables, training panel.
    const Case cases[] = {
        {"Illumina.550k.pfb",
         start + "MAP file ./configfile/Illumina.550k.pfb could not be opened\n"
                 "No reference for this platform in ./configfile: build one with "
                 "arraycnv-reference --out configfile (--map FILE for your array's marker map; "
                 "arraycnv-reference --help), or name a reference folder with --reference DIR\n"},
        {"p.segment.txt", start + map + "\nRead configuration files ...Can't open " +
                              "./configfile/p.segment.txt for reading.\n"},
        {"Illumina.550.p.Del",
         start + map + models + "File ./configfile/Illumina.550.p.Del could not be opened\n"},
        {"Illumina.550K.training.genotype",
         start + map + models + "\nReading Training Genotype File... " +
             "File ./configfile/Illumina.550K.training.genotype could not be opened\n"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("configfile/" + c.removed);
        const std::string kept = ReadFile(path);
        std::filesystem::remove(path);
        // Without the image the run has to open the text files, so the removed one is sure to be
        // missed.
        const CommandResult r = Run("--filelist list.txt --no-cache");
        // Put back before the checks, since a failed EXPECT does not end the loop and the next
        // case needs a folder that lacks one file only.
        WriteFile(path, kept);
        EXPECT_EQ(r.status, 1) << c.removed;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "") << c.removed;
    }
}

TEST_F(RunTest, ThreadsGiveTheBytesOfASingleThreadedRun) {
    std::string list;
    // Samples 1, 3 and 5 get a lowered signal from marker 5 + i to 20 + i, samples 0, 3 and 6 a
    // raised one at markers 10-30, and 2 and 4 none. In sample 3 the two overlap.
    for (int i = 0; i < 7; ++i) {
        const std::string name = "t" + std::to_string(i) + ".txt";
        std::vector<PlantedSignal> planted;
        if (i % 2 == 1) planted.push_back({1 + i % 2, 5 + i, 20 + i, -0.9f});
        if (i % 3 == 0) planted.push_back({2, 10, 30, 0.6f});
        WriteFile(dir.file(name), TinySampleFile(kMarkers, planted, 100 + i));
        list += name + " T" + std::to_string(i) + "\n";
        // The missing file is the fifth of eight pairs, so with four threads its message has to be
        // put in its place among samples handled at the same time.
        if (i == 3) list += "absent.txt TA\n";
    }
    WriteFile(dir.file("list.txt"), list);
    const CommandResult one = RunCommand(
        Caller() + " --callcnv --filelist list.txt --outfile one.txt --threads 1", dir.path());
    const CommandResult four = RunCommand(
        Caller() + " --callcnv --filelist list.txt --outfile four.txt --threads 4", dir.path());
    EXPECT_EQ(one.status, 1);  // absent.txt
    EXPECT_EQ(four.status, 1);
    EXPECT_EQ(one.out, four.out);
    EXPECT_EQ(MaskTimes(one.err),
              std::regex_replace(MaskTimes(four.err), std::regex("four\\.txt"), "one.txt"));
    EXPECT_EQ(ReadFile(dir.file("one.txt")), ReadFile(dir.file("four.txt")));
    EXPECT_FALSE(ReadFile(dir.file("one.txt")).empty());

    // Both streams into one file (as a cluster job log has them): each quality line still
    // stands between its sample's "Normalizing" and "Calling CNV" messages.
    auto merged = [&](const char* threads) {
        return MaskTimes(RunCommand(Caller() +
                                        " --callcnv --filelist list.txt --outfile m.txt"
                                        " --threads " +
                                        threads + " 2>&1",
                                    dir.path())
                             .out);
    };
    const std::string mergedOne = merged("1");
    EXPECT_NE(mergedOne.find("\nNormalizing:... T0\t"), std::string::npos) << mergedOne;
    EXPECT_EQ(merged("4"), mergedOne);
}

TEST_F(RunTest, CachedReferenceReadsTheSameAndIsRebuiltWhenStaleOrDamaged) {
    WriteFile(dir.file("list.txt"), "s2.txt S2\n");
    auto cacheFiles = [&] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("configfile")))
            if (entry.path().extension() == ".cache") files.push_back(entry.path().string());
        return files;
    };
    // Which file holds a name, and since when: the same while no run rewrites the image.
    auto identity = [](const std::string& path) {
        // A file put in place by renaming has another inode, and one rewritten in place has
        // another modification time, so the pair reveals either kind of rewrite.
        struct stat st {};
        ::stat(path.c_str(), &st);
        return std::pair(st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
    };
    // The folder holds no image yet, so this run reads the text files and leaves one. Its results
    // are the measure for the later runs.
    const CommandResult cold = Run("--filelist list.txt --outfile cold.txt");
    ASSERT_EQ(cold.status, 0) << cold.err;
    const auto made = cacheFiles();
    ASSERT_EQ(made.size(), 1u);
    const std::string image = ReadFile(made[0]);
    const auto written = identity(made[0]);

    const CommandResult warm = Run("--filelist list.txt --outfile warm.txt");
    ASSERT_EQ(warm.status, 0) << warm.err;
    EXPECT_EQ(warm.out, cold.out);
    EXPECT_EQ(MaskTimes(warm.err),
              std::regex_replace(MaskTimes(cold.err), std::regex("cold"), "warm"));
    EXPECT_EQ(ReadFile(dir.file("warm.txt")), ReadFile(dir.file("cold.txt")));

    // One image serves every choice of p-value tables, read apart from it; and --refine.
    for (const std::string& options :
         {std::string("--refine"), std::string("-pdup configfile/Illumina.550.p.Del")}) {
        // The same options without the image give the expected result, as these options may change
        // the calls from those of cold.txt.
        const CommandResult uncached = Run("--filelist list.txt --outfile a.txt --no-cache " +
                                           options);
        const CommandResult cached = Run("--filelist list.txt --outfile b.txt " + options);
        ASSERT_EQ(cached.status, 0) << cached.err;
        EXPECT_EQ(cached.out, uncached.out) << options;
        EXPECT_EQ(ReadFile(dir.file("b.txt")), ReadFile(dir.file("a.txt"))) << options;
        EXPECT_EQ(cacheFiles(), made) << options;
        EXPECT_EQ(identity(made[0]), written) << options;
        // Removed because the next round uses the same names and the program would append to them.
        std::filesystem::remove(dir.file("a.txt"));
        std::filesystem::remove(dir.file("b.txt"));
    }

    // Damage where a run would find it first: the header, the key, the section table (after
    // the key, whose size the header holds at byte 48).
    std::uint64_t keySize = 0;
    std::memcpy(&keySize, image.data() + 48, sizeof keySize);
    // Rounds the end of the 64-byte header and the key up to a multiple of 64. A key of 200 bytes
    // ends at 264, so the table starts at 320; a key of 192 ends at 256 and the table starts right
    // there.
    const std::size_t sectionTable = (64 + keySize + 63) / 64 * 64;
    for (const std::size_t at : {std::size_t{12}, std::size_t{100}, sectionTable + 8}) {
        std::string damaged = image;
        // Flipping one bit changes the byte whatever its value, while the file keeps its size, so
        // the damage cannot be noticed by length.
        damaged[at] ^= 1;
        WriteFile(made[0], damaged);
        const CommandResult afterDamage = Run("--filelist list.txt --outfile damaged.txt");
        ASSERT_EQ(afterDamage.status, 0);
        EXPECT_EQ(ReadFile(dir.file("damaged.txt")), ReadFile(dir.file("cold.txt")));
        // Equality to the last byte means that unchanged sources give the same image again. It
        // also leaves a whole image for the next round.
        EXPECT_EQ(ReadFile(made[0]), image) << at;  // rebuilt from the sources
        std::filesystem::remove(dir.file("damaged.txt"));
    }

    // A source rewritten (here the training panel, same bytes, so a new time) makes it stale.
    const std::string panel = ReadFile(dir.file("configfile/Illumina.550K.training.genotype"));
    std::filesystem::remove(dir.file("configfile/Illumina.550K.training.genotype"));
    WriteFile(dir.file("configfile/Illumina.550K.training.genotype"), panel);
    ASSERT_EQ(Run("--filelist list.txt --outfile stale.txt").status, 0);
    // The panel's text is unchanged, so the difference lies in what the image records about the
    // source file, not in the reference data.
    EXPECT_NE(ReadFile(made[0]), image);
    EXPECT_EQ(cacheFiles().size(), 1u);
    EXPECT_EQ(ReadFile(dir.file("stale.txt")), ReadFile(dir.file("cold.txt")));

    // Without a usable location the run only loses the speed-up.
    const CommandResult uncached = Run(
        "--filelist list.txt --outfile nocache.txt --cache /nonexistent-dir");
    EXPECT_EQ(uncached.status, 0) << uncached.err;
    EXPECT_EQ(ReadFile(dir.file("nocache.txt")), ReadFile(dir.file("stale.txt")));
}

}  // namespace
}  // namespace arraycnv::testing
