/*
 * Runs the built command-line tools as separate processes in a temporary directory and checks
 * their exit status, output and written files. Two tests go through the whole chain of reference,
 * simulator, caller and evaluator, where each step needs the files left by the step before, so the
 * order of the runs is fixed. The other two write small inputs by hand and run the evaluator
 * alone, for its warning and its error messages.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "formats/truth_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;

// The paths below are built from this string, so it must stay defined first: objects at namespace
// scope are initialised in order of definition within a file.
const std::string kBin = ARRAYCNV_BIN_DIR;
const std::string kReference = kBin + "/reference/arraycnv-reference";
const std::string kSimulate = kBin + "/simulate/arraycnv-simulate";
const std::string kCaller = kBin + "/arraycnv";
const std::string kEvaluate = kBin + "/evaluate/arraycnv-evaluate";

// The tab-separated fields of the TSV row of class and length bin.
std::vector<std::string> TsvRow(const std::string& tsv, const std::string& key) {
    std::istringstream lines(tsv);
    std::string line;
    // The key holds the first two columns joined by a tab. The tab added here makes the match end
    // at a field boundary, so a longer bin name that starts with the same text is not taken.
    // Without a match the result is empty, which is why callers check the size before indexing.
    while (std::getline(lines, line))
        if (line.rfind(key + "\t", 0) == 0) return testing::TabFields(line);
    return {};
}

// The demo's road at a small size: reference, simulated samples, the caller, the evaluator,
// each tool reading what the one before wrote.
TEST(EvaluateTool, ScoresTheCallerOnSimulatedSamples) {
    const TempDir dir;
    // A failing step is reported with its error output but does not stop the test, so the later
    // steps still run and may fail in turn.
    auto run = [&](const std::string& command) {
        const testing::CommandResult r = RunCommand(command, dir.path());
        EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
        return r;
    };
    run(kReference + " --out configfile --markers 8000 --null-samples 4 --quiet");
    // One of the four samples is a null sample, which leaves three that carry six CNVs each, the 3
    // * 6 = 18 checked against the truth file below.
    run(kSimulate +
        " --reference configfile --out samples --samples 4 --null-samples 1"
        " --cnvs 6 --min-length 15 --max-length 40 --min-gap 20 --noise-scale 0.5");
    run(kCaller + " --callcnv --filelist samples/samples.list --outfile calls.txt");
    const testing::CommandResult table = run(
        kEvaluate +
        " --truth samples/truth.tsv --results calls.txt"
        " --samples samples/samples.list --tsv accuracy.tsv --json accuracy.json");

    // Searching backwards from position 0 can match only at the start, so this tests that the
    // table begins with the summary line.
    EXPECT_EQ(table.out.rfind("Samples: 4 (1 without CNVs)\n", 0), 0u) << table.out;
    int deletions = 0;
    int duplications = 0;
    // The expected counts come from the truth file itself, since the split between deletions and
    // duplications is the simulator's choice. The conditional selects which counter is
    // incremented.
    for (const TruthCnv& t : ReadTruthFile(dir.file("samples/truth.tsv")))
        (t.copyNumber < 2 ? deletions : duplications) += 1;
    EXPECT_EQ(deletions + duplications, 3 * 6);
    const std::string tsv = ReadFile(dir.file("accuracy.tsv"));
    const std::vector<std::string> pooled = TsvRow(tsv, "deletion\tall");
    const std::vector<std::string> gains = TsvRow(tsv, "duplication\tall");
    // These stop the test on a missing or misshapen row, because the fields up to index 8 are read
    // below.
    ASSERT_EQ(pooled.size(), 11u);
    ASSERT_EQ(gains.size(), 11u);
    EXPECT_EQ(std::stoi(pooled[2]), deletions);
    EXPECT_EQ(std::stoi(gains[2]), duplications);
    EXPECT_EQ(pooled[8], "1");  // null samples
    // CNVs of 15-40 markers at half the usual noise: the caller finds nearly all.
    EXPECT_GE(std::stoi(pooled[3]), deletions * 8 / 10) << table.out;
    // The bound is an integer division that rounds down: with 9 duplications it is 72 / 10 = 7.
    EXPECT_GE(std::stoi(gains[3]), duplications * 8 / 10) << table.out;
    EXPECT_NE(ReadFile(dir.file("accuracy.json")).find("\"null_samples\": 1,"), std::string::npos);
}

// The same road on a map whose markers carry today's names and chr labels (positions and
// frequencies as in an rs-named map): the simulator and the caller's --reference mode read it
// by the folder's manifest, and the accuracy is that of the rs-named map.
TEST(EvaluateTool, AMapOfCurrentArrayNamesScoresAsItsRsNamedTwin) {
    const TempDir dir;
    auto run = [&](const std::string& command) {
        const testing::CommandResult r = RunCommand(command, dir.path());
        EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
        return r;
    };
    run(kReference + " --out rs --markers 8000 --null-samples 4 --quiet");
    std::istringstream map(ReadFile(dir.file("rs/Illumina.550k.pfb")));
    std::string line, renamed;
    // The header line is copied unchanged and is not counted in k.
    std::getline(map, line);
    renamed = line + "\n";
    const char* const prefixes[] = {"kgp", "exm", "GSA-rs", "AX-"};
    for (int k = 0; std::getline(map, line); ++k) {
        std::vector<std::string> f = testing::TabFields(line);
        ASSERT_EQ(f.size(), 4u);
        // Names starting with cn are kept. The others take one of five forms in turn by row
        // number: row 7 becomes GSA-rs7 (7 % 5 = 2), while row 9 (9 % 5 = 4) is named after its
        // chromosome and position. The fifth form must be handled apart, as prefixes has four
        // entries.
        if (!f[0].starts_with("cn"))
            f[0] = k % 5 == 4 ? f[1] + ":" + f[2] + "-A-G" : prefixes[k % 5] + std::to_string(k);
        // The chr label is added only on output, so the position-based names above are built from
        // the bare chromosome.
        renamed += f[0] + "\tchr" + f[1] + "\t" + f[2] + "\t" + f[3] + "\n";
    }
    testing::WriteFile(dir.file("current.pfb"), renamed);
    run(kReference + " --out cur --map current.pfb --null-samples 4 --quiet");
    std::string tables[2];
    // Both rounds use the same settings and differ only in the reference folder and the file names
    // derived from it, so their printed tables can be compared as whole strings.
    for (int k = 0; k < 2; ++k) {
        const std::string ref = k == 0 ? "rs" : "cur";
        run(kSimulate + " --reference " + ref + " --out " + ref +
            "-samples --samples 3 --cnvs 6"
            " --min-length 15 --max-length 40 --min-gap 20 --noise-scale 0.5");
        run(kCaller + " --callcnv --filelist " + ref + "-samples/samples.list --outfile " + ref +
            ".calls --reference " + ref);
        tables[k] = run(kEvaluate + " --truth " + ref + "-samples/truth.tsv --results " + ref +
                        ".calls --samples " + ref + "-samples/samples.list")
                        .out;
    }
    // Shows that the chr labels really reached the second call file; without this, equal tables
    // would not prove that the renamed map was used.
    EXPECT_NE(ReadFile(dir.file("cur.calls")).find("\tchr"), std::string::npos);
    // Two empty outputs would also compare equal, so the first table is checked for content.
    EXPECT_NE(tables[0].find("Samples: 3"), std::string::npos) << tables[0];
    EXPECT_EQ(tables[1], tables[0]);
}

// Calls of samples outside the sample list are left out of the figures, with one warning
// that counts them.
TEST(EvaluateTool, WarnsOfCallsOfUnlistedSamples) {
    const TempDir dir;
    // A truth file with just its header is valid and lists no CNVs, so S1 is counted below as a
    // sample without CNVs.
    testing::WriteFile(dir.file("truth.tsv"), std::string(kTruthHeader) + "\n");
    testing::WriteFile(dir.file("calls.txt"),
                       "S1\t3\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\t0\t7.25\t7.25\t0.01\n"
                       "S2\t22\t1\t3\t3\t20\t40\t21\tcn7\trs9\t3\t3.9\t4.5\t2e-05\n");
    // The second word is the name that call rows are matched on. S1.txt is never created, and the
    // evaluator still succeeds.
    testing::WriteFile(dir.file("samples.list"), "S1.txt S1\n");
    const testing::CommandResult r = RunCommand(
        kEvaluate + " --truth truth.tsv --results calls.txt --samples samples.list", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole error output is compared, so a second warning would fail the test as well.
    EXPECT_EQ(r.err,
              "arraycnv-evaluate: warning: 1 calls of samples not in samples.list are not "
              "counted\n");
    EXPECT_EQ(r.out.rfind("Samples: 1 (1 without CNVs)\n", 0), 0u) << r.out;
}

TEST(EvaluateTool, BadInputsNameTheFile) {
    const TempDir dir;
    testing::WriteFile(dir.file("truth.tsv"), std::string(kTruthHeader) + "\n");
    // This row has ten fields instead of fourteen. The first case passes it together with an
    // absent truth file and expects the truth file to be the one reported.
    testing::WriteFile(dir.file("calls.txt"), "S1\t3\t10\t14\t5\t1000\t5000\t4001\trs1\trs5\n");
    // An empty result file is accepted as no calls, which lets the cases using it get as far as
    // the fault they test.
    testing::WriteFile(dir.file("none.txt"), "");
    // The CNV lies on X and belongs to S1, the sample whose sex the two --sexes cases get wrong or
    // leave out.
    testing::WriteFile(dir.file("truth1.tsv"),
                       std::string(kTruthHeader) + "\nS1\tX\trs1\trs5\t1000\t5000\t2\t1\t5\n");
    testing::WriteFile(dir.file("male.txt"), "S1 male\n");
    testing::WriteFile(dir.file("other.txt"), "S2 F\n");
    const std::pair<std::string, std::string> cases[] = {
        {" --truth absent.tsv --results calls.txt",
         "arraycnv-evaluate: error: Truth file absent.tsv could not be opened"},
        {" --truth truth.tsv --results calls.txt", "calls.txt:1: expected 14 tab-separated fields"},
        {" --truth truth.tsv --results none.txt --samples absent.list",
         "Sample list absent.list could not be opened"},
        {" --truth truth.tsv", "arraycnv-evaluate: error: --results FILE is required"},
        {" --truth truth.tsv --results none.txt --max-p 2", "option --max-p: expected a number"},
        {" --truth truth1.tsv --results none.txt --sexes male.txt",
         "Sex file male.txt line 1: sex 'male' of sample S1 is not M or F"},
        {" --truth truth1.tsv --results none.txt --sexes other.txt",
         "Sex file other.txt gives no sex for sample S1"},
    };
    for (const auto& [args, message] : cases) {
        const testing::CommandResult r = RunCommand(kEvaluate + args, dir.path());
        EXPECT_EQ(r.status, 1) << args;
        // A failed run must print nothing on standard output, so an error is never mixed with a
        // partial table.
        EXPECT_TRUE(r.out.empty()) << args << "\n" << r.out;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
    }
}

}  // namespace
}  // namespace arraycnv
