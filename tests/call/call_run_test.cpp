// `arraycnv call` end to end, on a reference folder the builder wrote (22 autosomes, X and a
// GC model) and samples the simulator planted calls in.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace arraycnv::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBin = ARRAYCNV_BIN_DIR;
// The relative names ref and sim resolve through the links that SetUp puts in each test's folder,
// so the command has to be started there, as Run does.
const std::string kCall = kBin + "/arraycnv call --reference ref --samples sim/samples.list";

// The reference and the simulated samples are built once for the whole suite, in cohort_. Each
// test gets a fresh folder of its own, with links to both, so tests can reuse output names without
// meeting each other's files. The links lead to the shared originals: a test that wrote into ref
// or sim would change the input of the tests after it.
class CallRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        cohort_ = new TempDir;
        std::string map = "Name\tChr\tPosition\tPFB\n", gc = "Name\tChr\tPosition\tGC\n";
        // 22 chromosomes of 300 markers give the 6600 that later tests expect in the messages; the
        // X markers are not in that count.
        for (int chr = 1; chr <= 22; ++chr)
            for (int i = 0; i < 300; ++i) {
                // The map and the GC model share this text, so a marker has the same place in
                // both.
                const std::string place = std::to_string(chr) + "\t" +
                                          std::to_string(100000 + 20000 * i);
                const std::string name = "rs" + std::to_string(chr) + "_" + std::to_string(i);
                map += name + "\t" + place + "\t0.5\n";
                // GC swings between 35 and 45 along each chromosome. A constant value would give
                // the adjustment nothing to correct, and a later test expects the QC table to
                // differ when it is off.
                gc += name + "\t" + place + "\t" + std::to_string(40 + 5 * std::sin(i / 30.0)) +
                      "\n";
            }
        for (int i = 0; i < 300; ++i)
            map += "rsX" + std::to_string(i) + "\tX\t" + std::to_string(3000000 + 100000 * i) +
                   "\t0.4\n";
        WriteFile(cohort_->file("map.pfb"), map);
        WriteFile(cohort_->file("gc.tsv"), gc);
        // The build comes first because the simulator reads the folder ref that it writes.
        const CommandResult built = RunCommand(
            kBin +
                "/reference/arraycnv-reference --null-samples 6 -q --map map.pfb --gc-model "
                "gc.tsv --out ref",
            cohort_->path());
        ASSERT_EQ(built.status, 0) << built.err;
        // Writes the sample list, one intensity file per sample, and the same samples as a cohort
        // BCF, which lets later tests compare the input formats.
        const CommandResult simulated = RunCommand(
            kBin +
                "/simulate/arraycnv-simulate --reference ref --out sim --samples 6 "
                "--null-samples 1 --cnvs 4 --max-length 30 --min-gap 20 --vcf sim/cohort.bcf",
            cohort_->path());
        ASSERT_EQ(simulated.status, 0) << simulated.err;
    }
    // Runs after the last test of the suite, since the links in every test's folder lead into this
    // one.
    static void TearDownTestSuite() {
        delete cohort_;
        cohort_ = nullptr;
    }
    void SetUp() override {
        for (const char* name : {"ref", "sim"})
            fs::create_directory_symlink(cohort_->file(name), dir.file(name));
    }
    CommandResult Run(const std::string& command) const { return RunCommand(command, dir.path()); }
    std::string Read(const std::string& name) const { return ReadFile(dir.file(name)); }
    bool Exists(const std::string& name) const { return fs::exists(dir.file(name)); }

    static TempDir* cohort_;
    TempDir dir;
};

TempDir* CallRun::cohort_ = nullptr;

// A newline at the end of the text adds no empty line: "a\nb\n" gives two lines. The row counts
// compared below depend on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every mode's rows are the classic entry's rows of the same caller, with GC adjustment and
// the QC table, call for call; the QC table is the classic one, byte for byte.
TEST_F(CallRun, RowsAreTheClassicRowsOfEachMode) {
    // Pairs each --mode value with the option that selects the same caller in the classic entry,
    // which needs none for its default.
    const struct {
        const char* mode;
        const char* classicOptions;
    } modes[] = {{"hmm", " --hmm"}, {"classic", ""}, {"refine", " --refine"}};
    for (const auto& m : modes) {
        // The prefix keeps these outputs apart from the classic ones, which are named after the
        // mode alone.
        const std::string prefix = std::string("call-") + m.mode;
        const CommandResult call = Run(kCall + " -o " + prefix + " --mode " + m.mode);
        ASSERT_EQ(call.status, 0) << call.err;
        // The classic entry is told to adjust for GC and to write the QC table; the call command
        // does both without being asked.
        const CommandResult classic = Run(
            kBin + "/arraycnv --callcnv --filelist sim/samples.list --reference ref --outfile " +
            m.mode + ".txt --gc-adjust --qc " + m.mode + ".qc" + m.classicOptions);
        ASSERT_EQ(classic.status, 0) << classic.err;
        EXPECT_EQ(Read(prefix + ".qc.tsv"), Read(std::string(m.mode) + ".qc"));
        // The classic results file the companion tools read: the classic run's, byte for byte.
        EXPECT_EQ(Read(prefix + ".results.txt"), Read(std::string(m.mode) + ".txt")) << m.mode;
        const std::vector<std::string> rows = Lines(Read(prefix + ".calls.tsv"));
        const std::vector<std::string> classicRows = Lines(Read(std::string(m.mode) + ".txt"));
        // The calls table has a header line and the classic file has none, hence the one extra
        // row.
        ASSERT_EQ(rows.size(), classicRows.size() + 1) << m.mode;
        // With too few calls the loop below would compare little or nothing and still pass.
        ASSERT_GT(classicRows.size(), 10u) << m.mode;
        EXPECT_EQ(rows[0],
                  "sample\tchr\tstart\tend\tmarkers\tfirst_marker\tlast_marker\ttype\tcn\t"
                  "score\tp\tqual\tqc");
        for (std::size_t k = 0; k < classicRows.size(); ++k) {
            // Row k of the classic file is row k + 1 of the table, past the header, so the order
            // of the calls is checked along with their content.
            const std::vector<std::string> c = TabFields(classicRows[k]),
                                           r = TabFields(rows[k + 1]);
            // Stops before the fixed column indexes below could run past a short row.
            ASSERT_EQ(r.size(), 13u);
            // The classic columns left out here are the marker indexes (2 and 3) and the length
            // (7). The table's own type and quality columns, r[7] and r[11], have no classic
            // counterpart and are not compared.
            const std::vector<std::string> expected = {c[0], c[1], c[5], c[6], c[4], c[8], c[9]};
            EXPECT_EQ(std::vector<std::string>(r.begin(), r.begin() + 7), expected)
                << m.mode << " " << k;
            EXPECT_EQ(r[8], c[10]);  // the copy number is the classic type code
            EXPECT_EQ(r[9], c[11]);
            EXPECT_EQ(r[10], c[13]);
            // Each row repeats the QC verdict of its sample, and all six samples pass.
            EXPECT_EQ(r[12], "pass");
        }
    }
    // The simulated samples pass QC, and X is called against each sample's sex.
    EXPECT_EQ(Read("call-hmm.pass.txt"), "sim01\nsim02\nsim03\nsim04\nsim05\nsim06\n");
    EXPECT_NE(Read("call-hmm.calls.tsv").find("\tX\t"), std::string::npos);
}

TEST_F(CallRun, SaysWhatItReadsInItsOwnTermsAndThreadsChangeNoByte) {
    const CommandResult one = Run(kCall + " -o one");
    ASSERT_EQ(one.status, 0) << one.err;
    // Messages go to standard error, so standard output stays empty.
    EXPECT_EQ(one.out, "");
    for (const char* said :
         {"arraycnv call: reference ref: 6600 markers on chromosomes 1-22,X\n",
          "arraycnv call: GC adjustment: on, with the GC model ref/Illumina.550k.gcmodel",
          "arraycnv call: input sim/samples.list: 6 samples\n", "6 samples called, 6 pass QC"})
        EXPECT_NE(one.err.find(said), std::string::npos) << said << "\n" << one.err;
    // Phrases of the classic entry's messages, which must not show through in this command's
    // output.
    for (const char* classicText : {"Platform", "Illumina 550k.", "Calling CNV", "Reading File"})
        EXPECT_EQ(one.err.find(classicText), std::string::npos) << classicText << "\n" << one.err;
    const CommandResult four = Run(kCall + " -o four --threads 4 --no-gc-adjust");
    ASSERT_EQ(four.status, 0) << four.err;
    EXPECT_NE(four.err.find("GC adjustment: off (--no-gc-adjust)"), std::string::npos) << four.err;
    // Differs from the first run in its thread count alone, so a differing byte could only come
    // from threading. The run named four also turns the adjustment off and serves as the contrast.
    const CommandResult three = Run(kCall + " -o three --threads 3");
    ASSERT_EQ(three.status, 0) << three.err;
    for (const char* table : {".calls.tsv", ".qc.tsv", ".pass.txt"})
        EXPECT_EQ(Read(std::string("three") + table), Read(std::string("one") + table)) << table;
    EXPECT_NE(Read("four.qc.tsv"), Read("one.qc.tsv"));  // the adjustment ran in one, not four
    // The work folder is named after the output prefix and is gone once a run has finished.
    EXPECT_FALSE(Exists("one.call.tmp"));
}

// The cohort BCF gives the sample files' bytes, in batches and matched either way; a subset
// keeps the file's order.
TEST_F(CallRun, TheCohortBcfGivesTheSampleListsBytes) {
    ASSERT_EQ(Run(kCall + " -o list").status, 0);
    const std::string vcf = kBin + "/arraycnv call --reference ref --vcf sim/cohort.bcf";
    const CommandResult whole = Run(vcf + " -o whole");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(whole.err.find("input sim/cohort.bcf: 6 samples, 6 decoded per pass\n"),
              std::string::npos)
        << whole.err;
    EXPECT_NE(whole.err.find("6600 of the reference's 6600 markers (100%) found in sim/cohort.bcf"),
              std::string::npos)
        << whole.err;
    // Batches of 4 split the six samples into passes of 4 and 2, so this run also covers a last
    // batch that is not full, along with several threads and matching by position.
    const CommandResult batches = Run(vcf +
                                      " -o batches --batch-samples 4 --threads 3 --match position");
    ASSERT_EQ(batches.status, 0) << batches.err;
    for (const char* table : {".calls.tsv", ".qc.tsv", ".pass.txt"}) {
        EXPECT_EQ(Read(std::string("whole") + table), Read(std::string("list") + table)) << table;
        EXPECT_EQ(Read(std::string("batches") + table), Read(std::string("list") + table)) << table;
    }
    // The list names sim05 first, pads sim02 with blanks and ends in an empty line. The pass list
    // below still has sim02 first, as in the BCF, and no trace of the blanks.
    WriteFile(dir.file("subset.txt"), "sim05\n  sim02 \n\n");
    ASSERT_EQ(Run(vcf + " -o subset --sample-subset subset.txt").status, 0);
    EXPECT_EQ(Read("subset.pass.txt"), "sim02\nsim05\n");
    const CommandResult noTag = Run(vcf + " -o none --lrr-tag LRRX");
    EXPECT_EQ(noTag.status, 1);
    EXPECT_NE(noTag.err.find("sim/cohort.bcf declares no FORMAT/LRRX field of type Float"),
              std::string::npos)
        << noTag.err;
    // The missing tag must be noticed without leaving a table or a work folder behind.
    EXPECT_FALSE(Exists("none.call.tmp") || Exists("none.calls.tsv"));
}

// The simulated samples as one Final Report: each sample's lines in a block, or, interleaved,
// marker by marker.
std::string FinalReportOf(const std::string& simFolder, bool interleaved) {
    // One inner vector per sample, holding its report lines in marker order.
    std::vector<std::vector<std::string>> blocks;
    for (int k = 1; k <= 6; ++k) {
        const std::string id = "sim0" + std::to_string(k);
        std::istringstream lines(ReadFile(simFolder + "/" + id + ".txt"));
        std::string line;
        std::getline(lines, line);  // Name, ID.B Allele Freq, ID.Log R Ratio
        blocks.emplace_back();
        while (std::getline(lines, line)) {
            const std::vector<std::string> f = TabFields(line);
            // The sample id goes in as the second column; BAF and LRR keep the order they have in
            // the simulated file.
            blocks.back().push_back(f[0] + "\t" + id + "\t" + f[1] + "\t" + f[2] + "\n");
        }
    }
    std::string report =
        "[Header]\nGSGT Version\t2.0\n[Data]\nSNP Name\tSample ID\tB Allele "
        "Freq\tLog R Ratio\n";
    // The two loops swap roles. Interleaved, i runs over markers and j over samples; otherwise i
    // runs over samples and j over one sample's lines. The interleaved form takes its marker count
    // from the first block, so all blocks need the same length, as the simulated files have.
    for (std::size_t i = 0; i < (interleaved ? blocks[0].size() : blocks.size()); ++i)
        for (std::size_t j = 0; j < (interleaved ? blocks.size() : blocks[i].size()); ++j)
            report += interleaved ? blocks[j][i] : blocks[i][j];
    return report;
}

// A Final Report, plain, gzipped or on standard input, gives the sample list's bytes.
TEST_F(CallRun, AFinalReportGivesTheSampleListsBytes) {
    ASSERT_EQ(Run(kCall + " -o list").status, 0);
    WriteFile(dir.file("report.txt"), FinalReportOf(dir.file("sim"), false));
    // The -k option keeps report.txt, which the run on standard input and the resume below still
    // need.
    ASSERT_EQ(Run("gzip -k report.txt").status, 0);
    const std::string call = kBin + "/arraycnv call --reference ref -o ";
    const CommandResult gzipped = Run(call + "gz --report report.txt.gz --threads 3");
    ASSERT_EQ(gzipped.status, 0) << gzipped.err;
    EXPECT_NE(gzipped.err.find("input report.txt.gz: read sample by sample"), std::string::npos);
    ASSERT_EQ(Run(call + "piped --report - < report.txt").status, 0);
    for (const char* table : {".calls.tsv", ".qc.tsv", ".pass.txt"}) {
        EXPECT_EQ(Read(std::string("gz") + table), Read(std::string("list") + table)) << table;
        EXPECT_EQ(Read(std::string("piped") + table), Read(std::string("list") + table)) << table;
    }
    WriteFile(dir.file("mixed.txt"), FinalReportOf(dir.file("sim"), true));
    const CommandResult mixed = Run(call + "mixed --report mixed.txt");
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.err.find("mixed.txt:11: sample sim01 again after another sample's lines"),
              std::string::npos)
        << mixed.err;
    EXPECT_FALSE(Exists("mixed.calls.tsv"));

    // Stopped by SIGKILL while the report, a FIFO, has given all but the last sample (the
    // reader takes it in blocks of 1 MiB: the samples of the first are called, the rest waits);
    // resumed on the whole report, read past the samples done, it gives the same bytes.
    const std::string report = Read("report.txt");
    // Cuts right after the first line of sim06, found by its id between tabs. The + 1 keeps that
    // line's newline, so the text ends on a whole line.
    WriteFile(dir.file("head.txt"),
              report.substr(0, report.find('\n', report.find("\tsim06\t")) + 1));
    // After the text, the writer turns into a sleep that holds the FIFO open, so the reader waits
    // for more and sees no end of file. The loop polls the journal until at least three samples
    // are recorded, or gives up after 500 rounds of 0.02 s, about 10 s. Because exec replaces the
    // subshell, killing $writer ends the sleep itself.
    const CommandResult killed = Run(
        "mkfifo cut.txt; (cat head.txt; exec sleep 30) > cut.txt 2>/dev/null & writer=$!; " + call +
        "cut --report cut.txt 2>/dev/null & pid=$!; "
        "n=0; until [ \"$(grep -c '^S' cut.call.tmp/journal 2>/dev/null)\" -ge 3 ] || [ $n = 500 "
        "]; "
        "do sleep 0.02; n=$((n+1)); done; sleep 0.2; kill -9 $pid; wait $pid; echo $?; kill "
        "$writer");
    // 128 + 9, the shell's status for a process ended by SIGKILL. Any other value would mean that
    // the run had already ended by itself.
    EXPECT_EQ(killed.out, "137\n") << killed.err;
    // A regular file takes the FIFO's name, so the resumed command reads the same path; opening a
    // FIFO that has no writer would block.
    fs::remove(dir.file("cut.txt"));
    fs::copy_file(dir.file("report.txt"), dir.file("cut.txt"));
    const CommandResult resumed = Run(call + "cut --report cut.txt --resume");
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    // The number of samples done depends on when the kill struck, so the message is matched
    // without it.
    EXPECT_NE(resumed.err.find("resuming after "), std::string::npos) << resumed.err;
    // A count of six would mean that finished samples had been called again.
    EXPECT_EQ(resumed.err.find("6 samples called"), std::string::npos) << resumed.err;
    for (const char* table : {".calls.tsv", ".qc.tsv", ".pass.txt"})
        EXPECT_EQ(Read(std::string("cut") + table), Read(std::string("list") + table)) << table;
}

// --vcf-out is the cohort VCF the converter writes of the classic entry's rows and QC table.
TEST_F(CallRun, TheCohortVcfIsTheConvertersOfTheClassicRows) {
    const CommandResult call = Run(kCall + " -o out --vcf-out out.vcf");
    ASSERT_EQ(call.status, 0) << call.err;
    // The classic run uses --hmm because the call above names no mode and the two files must match
    // byte for byte.
    ASSERT_EQ(
        Run(kBin + "/arraycnv --callcnv --filelist sim/samples.list --reference ref --outfile "
                   "classic.txt --gc-adjust --qc classic.qc --hmm")
            .status,
        0);
    // The sample columns come from the QC table and not from the calls, so a sample without any
    // call would still have its column.
    const CommandResult converted = Run(
        kBin +
        "/convert/arraycnv-convert vcf-out -m ref/Illumina.550k.pfb --samples classic.qc "
        "--chr-prefix '' -o classic.vcf classic.txt");
    ASSERT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(Read("out.vcf"), Read("classic.vcf"));
    // The last sample's id closes the column header line, hence the newline right after it.
    EXPECT_NE(Read("out.vcf").find("\tsim06\n"), std::string::npos);
    EXPECT_FALSE(Exists(".call-tmp.out.vcf"));
}

// A run stopped by SIGKILL while it waits for its fourth sample (a FIFO nobody writes), then
// resumed, writes the bytes of a run that never stopped, and calls no sample twice.
TEST_F(CallRun, AKilledRunResumesToTheSameBytes) {
    ASSERT_EQ(Run(kCall + " -o whole").status, 0);
    fs::create_directory(dir.file("part"));
    std::string list;
    for (int k = 1; k <= 6; ++k) {
        const std::string name = "sim0" + std::to_string(k) + ".txt";
        // Opening a FIFO for reading blocks until someone opens it for writing, which holds the
        // run at the fourth sample with three done.
        if (k == 4)
            ASSERT_EQ(Run("mkfifo part/" + name).status, 0);
        else
            fs::copy_file(dir.file("sim/" + name), dir.file("part/" + name));
        list += "part/" + name + " sim0" + std::to_string(k) + "\n";
    }
    WriteFile(dir.file("part.list"), list);
    const std::string call = kBin + "/arraycnv call --reference ref --samples part.list -o cut";
    // Polls until the journal has exactly three sample lines, with the same limit of about 10 s,
    // then kills the run and prints its exit status.
    const CommandResult killed = Run(
        call +
        " 2>/dev/null & pid=$!; "
        "n=0; until [ \"$(grep -c '^S' cut.call.tmp/journal 2>/dev/null)\" = 3 ] || [ $n = 500 ]; "
        "do sleep 0.02; n=$((n+1)); done; sleep 0.2; kill -9 $pid; wait $pid; echo $?");
    EXPECT_EQ(killed.out, "137\n") << killed.err;
    // Three samples are complete by now, but the final name must not appear before the whole run
    // is done.
    EXPECT_FALSE(Exists("cut.calls.tsv"));
    // Without --resume the stopped run is kept, not overwritten.
    const CommandResult again = Run(call);
    // The refusal has to come before the samples are read: sim04.txt is still a FIFO without a
    // writer, and opening it would block this run.
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("cut.call.tmp holds a stopped run: give --resume"), std::string::npos)
        << again.err;
    // The FIFO has to go first, because copy_file fails when its target exists.
    fs::remove(dir.file("part/sim04.txt"));
    fs::copy_file(dir.file("sim/sim04.txt"), dir.file("part/sim04.txt"));
    const CommandResult resumed = Run(call + " --resume");
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find("resuming after 3 whole samples"), std::string::npos) << resumed.err;
    // Three from the journal and three called now make up the six; a higher number here would mean
    // repeated work.
    EXPECT_NE(resumed.err.find("3 samples called"), std::string::npos) << resumed.err;
    for (const char* table : {".calls.tsv", ".qc.tsv", ".pass.txt"})
        EXPECT_EQ(Read(std::string("cut") + table), Read(std::string("whole") + table)) << table;
    EXPECT_FALSE(Exists("cut.call.tmp"));
}

// Each fault: one message, status 1, nothing written.
TEST_F(CallRun, FaultsStopWithOneMessageAndNothingWritten) {
    // Stands in for an earlier result: the two faults with -o out need it to exist, and its
    // content shows afterwards whether they touched it.
    WriteFile(dir.file("out.calls.tsv"), "older\n");
    // Each command holds a single fault, and the message is matched in part. The case that names
    // sim/sim01.txt as its VCF output shows that --force does not extend to an input file; were it
    // accepted, the shared samples would be overwritten.
    const struct {
        std::string command;
        std::string message;
    } faults[] = {
        {kCall + " -o new --threds 4",
         "arraycnv call: error: unknown option '--threds'; did you mean --threads?"},
        {kCall + " -o new --threads", "option --threads needs a value (N)"},
        {kCall + " -o new --min-markers 2",
         "option --min-markers: expected an integer in [3, 10], got '2'"},
        {kBin + "/arraycnv call --samples sim/samples.list -o new", "--reference DIR is required"},
        {kBin + "/arraycnv call --reference sim --samples sim/samples.list -o new",
         "sim/manifest.tsv"},
        {kCall + " --vcf x.bcf -o new", "give one input only"},
        {kCall + " -o new --lrr-tag L", "give them with --vcf"},
        {kCall + " -o out", "Output out.calls.tsv exists: give --force to replace it"},
        {kCall + " -o out --resume", "--resume: out.calls.tsv is there and no stopped run"},
        {kCall + " -o new --vcf-out sim/sim01.txt --force", "intensity file of sample sim01"},
        {kCall + " -o new --vcf-out nowhere/calls.bcf", "its folder nowhere does not exist"},
    };
    for (const auto& fault : faults) {
        const CommandResult run = Run(fault.command);
        EXPECT_EQ(run.status, 1) << fault.command;
        EXPECT_NE(run.err.find(fault.message), std::string::npos) << fault.command << "\n"
                                                                  << run.err;
        // Checked after each command, so that a leftover is reported with the fault that caused
        // it.
        EXPECT_FALSE(Exists("new.calls.tsv") || Exists("new.call.tmp")) << fault.command;
    }
    EXPECT_EQ(Read("out.calls.tsv"), "older\n");
    const CommandResult forced = Run(kCall + " -o out --force");
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(Read("out.calls.tsv"), "older\n");
}

// A sample whose file cannot be read is named and skipped; the others are called.
TEST_F(CallRun, AnUnreadableSampleIsNamedAndSkipped) {
    // The missing file stands between two good ones, so sim02 in the pass list shows that the run
    // went on after the failure.
    WriteFile(dir.file("list.txt"), "sim/sim01.txt sim01\nmissing.txt gone\nsim/sim02.txt sim02\n");
    WriteFile(dir.file("empty.txt"), "");
    std::string missing = "Name\tB Allele Freq\tLog R Ratio\n";
    // The names belong to the reference's chromosome 1, so the sample is skipped for its NaN
    // values and not for unknown markers.
    for (int i = 0; i < 300; ++i) missing += "rs1_" + std::to_string(i) + "\tNaN\tNaN\n";
    WriteFile(dir.file("nan.txt"), missing);
    WriteFile(dir.file("empties.txt"), "empty.txt none\nnan.txt nan\n");
    const CommandResult run = Run(kBin +
                                  "/arraycnv call --reference ref --samples list.txt -o out");
    // One skipped sample does not fail the run as long as others are called; the list further
    // down, where none can be, ends with status 1.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("warning: sample gone skipped: Intensity file missing.txt could not be "
                           "opened"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Read("out.pass.txt"), "sim01\nsim02\n");
    const CommandResult none = Run(kBin +
                                   "/arraycnv call --reference ref --samples empties.txt -o e");
    EXPECT_EQ(none.status, 1) << none.err;
    EXPECT_NE(none.err.find("sample none skipped: Intensity file empty.txt"), std::string::npos)
        << none.err;
    EXPECT_NE(none.err.find("sample nan skipped: no marker of the reference holds an LRR value"),
              std::string::npos)
        << none.err;
}

}  // namespace
}  // namespace arraycnv::testing
