#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

const std::vector<int> kMarkers = {60, 40};

// A tiny reference and intensity files w0.txt .. w<count - 1>.txt (sample IDs W0 ..), every
// other one with a planted deletion, in a fresh folder; the sample list is written by each
// test.
class WorkflowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v snakemake >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "snakemake is not installed";
        WriteTinyReference(dir_.path(), kMarkers);
        for (int i = 0; i < 11; ++i) {
            std::vector<PlantedSignal> planted;
            if (i % 2 == 0) planted.push_back({1, 10 + i, 28 + i, -0.9f});
            WriteFile(dir_.file(Name(i)), TinySampleFile(kMarkers, planted, 40 + i));
        }
    }

    static std::string Name(int i) { return "w" + std::to_string(i) + ".txt"; }
    static std::string Line(int i) { return Name(i) + " W" + std::to_string(i) + "\n"; }
    static std::string ListOf(const std::vector<int>& samples) {
        std::string list;
        for (int i : samples) list += Line(i);
        return list;
    }

    // The workflow over list.txt in shards of 3; --keep-going so that every shard that can
    // finish does, whatever order the jobs run in. more is added to the --config settings
    // (a later key=value wins), flags replace Snakemake's own options.
    std::string WorkflowCommand(const std::string& options, const std::string& more = "",
                                const std::string& flags = "--cores 2 --keep-going --quiet") const {
        return "snakemake -s " ARRAYCNV_SOURCE_DIR "/workflow/Snakefile " + flags +
               " --config samples=" + dir_.file("list.txt") + " workdir=" + dir_.path() +
               " outdir=" + dir_.file("out") + " shard_size=3 arraycnv=" + Caller() +
               " 'options=" + options + "'" + more;
    }
    CommandResult RunWorkflow(const std::string& options = "") const {
        return RunCommand(WorkflowCommand(options), dir_.path());
    }

    // One run of the caller over the whole list, into a fresh results file.
    CommandResult RunSingle(const std::string& options = "") const {
        std::filesystem::remove(dir_.file("single.txt"));
        return RunCommand(
            Caller() + " --callcnv --filelist list.txt --outfile single.txt " + options,
            dir_.path());
    }

    // The merged files are the bytes of one run of the caller over the current list; with --qc
    // in the options, the merged QC table too.
    void ExpectMergedAsOneRun(const std::string& options = "") const {
        const bool qc = options.find("--qc ") != std::string::npos;
        const CommandResult single = RunSingle(options + (qc ? " --qc single-qc.tsv" : ""));
        ASSERT_EQ(single.status, 0) << single.err;
        ASSERT_FALSE(single.out.empty());
        EXPECT_EQ(ReadFile(dir_.file("out/quality.txt")), single.out);
        EXPECT_EQ(ReadFile(dir_.file("out/calls.txt")), ReadFile(dir_.file("single.txt")));
        if (qc) {
            EXPECT_EQ(ReadFile(dir_.file("out/qc.tsv")), ReadFile(dir_.file("single-qc.tsv")));
        }
    }

    std::filesystem::file_time_type ShardTime(int k) const {
        return std::filesystem::last_write_time(
            dir_.file("out/shards/quality." + std::to_string(k) + ".txt"));
    }

    static std::string Caller() { return std::string(ARRAYCNV_BIN_DIR) + "/arraycnv"; }

    TempDir dir_;
};

// A shard fails on a missing intensity file; the user drops that line from the list and runs
// the same command again. The later shards now hold other samples and must be recomputed.
TEST_F(WorkflowTest, RecoveryAfterAFailedShardMergesTheFixedList) {
    std::filesystem::remove(dir_.file(Name(4)));
    WriteFile(dir_.file("list.txt"), ListOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const CommandResult failed = RunWorkflow();
    ASSERT_NE(failed.status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out/quality.txt")));
    EXPECT_NE(ReadFile(dir_.file("out/shards/log.1.txt")).find("w4.txt"), std::string::npos);

    WriteFile(dir_.file("list.txt"), ListOf({0, 1, 2, 3, 5, 6, 7, 8, 9}));
    const CommandResult fixed = RunWorkflow();
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    ExpectMergedAsOneRun();
}

// Editing a line in the middle of the list reruns that shard only; other options rerun all.
TEST_F(WorkflowTest, EditedListOrOptionsRerunExactlyTheShardsTheyChange) {
    WriteFile(dir_.file("list.txt"), ListOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(RunWorkflow().status, 0);
    const auto before0 = ShardTime(0), before1 = ShardTime(1), before2 = ShardTime(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    WriteFile(dir_.file("list.txt"), ListOf({0, 1, 2, 3, 10, 5, 6, 7, 8, 9}));
    const CommandResult edited = RunWorkflow();
    ASSERT_EQ(edited.status, 0) << edited.err;
    ExpectMergedAsOneRun();
    EXPECT_EQ(ShardTime(0), before0);
    EXPECT_NE(ShardTime(1), before1);
    EXPECT_EQ(ShardTime(2), before2);

    const CommandResult longer = RunWorkflow("-min 5");
    ASSERT_EQ(longer.status, 0) << longer.err;
    ExpectMergedAsOneRun("-min 5");
    EXPECT_NE(ShardTime(0), before0);
}

// The merged files are the bytes of one run, and every shard's log ends its last line. A
// shard file that does not match the list (here: made to look stale) fails the merge with the
// first sample out of place, and no merged file is left behind.
TEST_F(WorkflowTest, MergeGivesTheBytesOfOneRunAndRefusesQualityLinesOutOfListOrder) {
    WriteFile(dir_.file("list.txt"), ListOf({0, 1, 2, 3, 4, 5, 6}));
    const CommandResult flow = RunWorkflow();
    ASSERT_EQ(flow.status, 0) << flow.err;
    ExpectMergedAsOneRun();
    for (int k = 0; k < 3; ++k) {
        const std::string log = ReadFile(dir_.file("out/shards/log." + std::to_string(k) + ".txt"));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), '\n') << "shard " << k;
    }

    const std::string shard1 = dir_.file("out/shards/quality.1.txt");
    std::string quality = ReadFile(shard1);
    quality.replace(quality.find("W4\t"), 3, "W2\t");
    WriteFile(shard1, quality);

    const CommandResult merge = RunWorkflow();
    EXPECT_NE(merge.status, 0);
    EXPECT_NE(merge.err.find("quality line 5 is of sample 'W2' where"), std::string::npos)
        << merge.err;
    EXPECT_NE(merge.err.find("has 'W4'"), std::string::npos) << merge.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out/quality.txt")));
}

// The workflow's faults, on the tiny samples above or on a cohort of the companion tools: a
// reference folder built by arraycnv-reference into ref/ (a manifest, chromosome X beside the
// autosomes) and seven samples simulated on it into sim/, listed in list.txt.
class WorkflowFaults : public WorkflowTest {
protected:
    void BuildCohort() const {
        std::string map = "Name\tChr\tPosition\tPFB\n";
        for (int chr = 1; chr <= 22; ++chr)
            for (int i = 0; i < 100; ++i)
                map += "rs" + std::to_string(chr) + "_" + std::to_string(i) + "\t" +
                       std::to_string(chr) + "\t" + std::to_string(100000 + 20000 * i) + "\t0.5\n";
        for (int i = 0; i < 300; ++i)
            map += "rsX" + std::to_string(i) + "\tX\t" + std::to_string(3000000 + 100000 * i) +
                   "\t0.4\n";
        WriteFile(dir_.file("map.pfb"), map);
        BuildReference();
        const CommandResult simulated = RunCommand(
            Tool("simulate/arraycnv-simulate") +
                " --reference ref --out sim --samples 7 --null-samples 1"
                " --cnvs 3 --max-length 30 --min-gap 20",
            dir_.path());
        ASSERT_EQ(simulated.status, 0) << simulated.err;
        std::filesystem::copy_file(dir_.file("sim/samples.list"), dir_.file("list.txt"));
    }

    // Builds ref/ from map.pfb, the same files each time (a fresh folder swapped in).
    void BuildReference() const {
        const CommandResult built = RunCommand(
            Tool("reference/arraycnv-reference") + " --null-samples 4 -q --map map.pfb --out ref",
            dir_.path());
        ASSERT_EQ(built.status, 0) << built.err;
    }

    static std::string Tool(const std::string& path) {
        return std::string(ARRAYCNV_BIN_DIR) + "/" + path;
    }

    // Runs during while a workflow over the list, whose shards wait for the file go, has
    // started its first shard; then lets it finish. The result is that workflow's.
    CommandResult WhileAWorkflowWaits(const std::string& during) const {
        const std::string waiting = dir_.file("waiting-arraycnv");
        WriteFile(waiting, "#!/bin/sh\ntouch '" + dir_.file("started") + "'\nwhile [ ! -e '" +
                               dir_.file("go") + "' ]; do sleep 0.05; done\nexec '" + Caller() +
                               "' \"$@\"\n");
        std::filesystem::permissions(waiting, std::filesystem::perms::owner_all);
        return RunCommand(
            WorkflowCommand("", " arraycnv=" + waiting) +
                " & flow=$!; "
                "while [ ! -e started ] && kill -0 $flow 2>/dev/null; do sleep 0.05; done; " +
                during + "; touch go; wait $flow",
            dir_.path());
    }

    // A command for WhileAWorkflowWaits whose outcome Outcome(name) reads afterwards.
    std::string Captured(const std::string& name, const std::string& command) const {
        return "( " + command + " ) >'" + dir_.file(name + ".out") + "' 2>'" +
               dir_.file(name + ".err") + "'; echo $? >'" + dir_.file(name + ".status") + "'";
    }
    CommandResult Outcome(const std::string& name) const {
        return {std::stoi(ReadFile(dir_.file(name + ".status"))),
                ReadFile(dir_.file(name + ".out")), ReadFile(dir_.file(name + ".err"))};
    }
};

// A shard reads the folder --reference names: rebuilding it must rerun every shard, as a
// rebuilt configfile/ does.
TEST_F(WorkflowFaults, RebuiltReferenceRerunsEveryShard) {
    BuildCohort();
    const CommandResult first = RunWorkflow("--reference ref");
    ASSERT_EQ(first.status, 0) << first.err;
    ExpectMergedAsOneRun("--reference ref");
    const auto before0 = ShardTime(0), before1 = ShardTime(1), before2 = ShardTime(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    BuildReference();
    const CommandResult rebuilt = RunWorkflow("--reference ref");
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_NE(ShardTime(0), before0);
    EXPECT_NE(ShardTime(1), before1);
    EXPECT_NE(ShardTime(2), before2);
    ExpectMergedAsOneRun("--reference ref");
}

// --qc names one table for the whole run: each shard writes its own and the merge joins them
// under one header, as the single run's table.
TEST_F(WorkflowFaults, QcTableOfEveryShardIsMergedInListOrder) {
    BuildCohort();
    const CommandResult flow = RunWorkflow("--reference ref --qc qc.tsv");
    ASSERT_EQ(flow.status, 0) << flow.err;
    ExpectMergedAsOneRun("--reference ref --qc qc.tsv");
    EXPECT_FALSE(std::filesystem::exists(dir_.file("qc.tsv")));
}

// A sex file of the whole cohort names samples of other shards: each shard gets the rows of
// its own samples (here one given sex the signal contradicts, so the rows must arrive). A row
// of a sample in no shard stops the workflow, naming the file and line.
TEST_F(WorkflowFaults, CohortSexFileGivesEachShardTheRowsOfItsSamples) {
    BuildCohort();
    std::string sexes = ReadFile(dir_.file("sim/sexes.tsv"));
    sexes.replace(sexes.find("sim01\tF"), 7, "sim01\tM");
    WriteFile(dir_.file("sexes.txt"), "\n" + sexes);
    const std::string options = "--reference ref --qc qc.tsv --sex sexes.txt";
    const CommandResult flow = RunWorkflow(options);
    ASSERT_EQ(flow.status, 0) << flow.err;
    ExpectMergedAsOneRun(options);
    EXPECT_NE(ReadFile(dir_.file("out/qc.tsv")).find("sim01\t"), std::string::npos);
    EXPECT_NE(ReadFile(dir_.file("out/qc.tsv")).find("contradicts"), std::string::npos);

    WriteFile(dir_.file("sexes.txt"), sexes + "nobody F\n");
    const CommandResult stranger = RunWorkflow(options);
    EXPECT_NE(stranger.status, 0);
    EXPECT_NE(stranger.err.find("Sex file " + dir_.file("sexes.txt") +
                                " line 8: sample nobody is not in the sample list " +
                                dir_.file("list.txt")),
              std::string::npos)
        << stranger.err;
}

// A second workflow on the same outdir, started from another folder, is refused while the
// first runs, which then merges the bytes of one run.
TEST_F(WorkflowFaults, SecondWorkflowOnTheSameOutdirIsRefused) {
    WriteFile(dir_.file("list.txt"), ListOf({0, 1, 2, 3, 4, 5, 6}));
    std::filesystem::create_directory(dir_.file("elsewhere"));
    const CommandResult first = WhileAWorkflowWaits(
        Captured("second", "cd elsewhere && " + WorkflowCommand("")));
    ASSERT_EQ(first.status, 0) << first.err;
    const CommandResult second = Outcome("second");
    EXPECT_NE(second.status, 0);
    EXPECT_NE(
        second.err.find("outdir " + dir_.file("out") + " is in use by the workflow of process"),
        std::string::npos)
        << second.err;
    ExpectMergedAsOneRun();
}

// Neither a dry run nor a run refused while a workflow runs may rewrite its shard lists (here
// with other shards), or that workflow's merge would fail.
TEST_F(WorkflowFaults, RefusedOrDryRunInvocationLeavesTheShardListsAlone) {
    WriteFile(dir_.file("list.txt"), ListOf({0, 1, 2, 3, 4, 5, 6, 7}));
    const CommandResult first = WhileAWorkflowWaits(
        Captured("dry", WorkflowCommand("", " shard_size=2", "-n --quiet")) + "; " +
        Captured("refused", WorkflowCommand("", " shard_size=2")));
    EXPECT_NE(Outcome("dry").status, 0);
    EXPECT_NE(Outcome("refused").status, 0);
    ASSERT_EQ(first.status, 0) << first.err;
    ExpectMergedAsOneRun();
    EXPECT_EQ(ReadFile(dir_.file("out/shards/samples.0.txt")), ListOf({0, 1, 2}));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out/shards/samples.3.txt")));
}

// A dry run counts one core, so Snakemake scales the job's threads down to 1 in what it
// prints; the shard runs the caller with the configured threads, as a cluster job does.
TEST_F(WorkflowFaults, DryRunShowsTheConfiguredThreads) {
    WriteFile(dir_.file("list.txt"), ListOf({0, 1, 2, 3}));
    const CommandResult dry = RunCommand(
        WorkflowCommand("", " threads=3",
                        "--profile " ARRAYCNV_SOURCE_DIR "/workflow/profiles/slurm -n"),
        dir_.path());
    ASSERT_EQ(dry.status, 0) << dry.err;
    const std::string printed = dry.out + dry.err;
    EXPECT_NE(printed.find("--threads 3 "), std::string::npos) << printed;
    EXPECT_EQ(printed.find("--threads 1 "), std::string::npos) << printed;
}

// The call entry on the cohort above: `arraycnv call` per shard of the sample list or of a
// BCF's samples (the same cohort simulated as one BCF into simvcf/).
class WorkflowCallEntry : public WorkflowFaults {
protected:
    void SetUp() override {
        WorkflowFaults::SetUp();
        if (IsSkipped()) return;
        BuildCohort();
        const CommandResult simulated = RunCommand(
            Tool("simulate/arraycnv-simulate") +
                " --reference ref --out simvcf --samples 7 --null-samples 1"
                " --cnvs 3 --max-length 30 --min-gap 20 --vcf simvcf/cohort.bcf",
            dir_.path());
        ASSERT_EQ(simulated.status, 0) << simulated.err;
    }

    // The workflow's call entry in shards of 3 with two caller threads, its cohort VCF
    // calls.bcf; more adds --config settings.
    CommandResult RunCallEntry(const std::string& more, const std::string& options = "") const {
        return RunCommand(
            WorkflowCommand(options,
                            " entry=call reference=ref threads=2 vcf_out=calls.bcf convert=" +
                                Tool("convert/arraycnv-convert") + more),
            dir_.path());
    }

    // Every merged output is the bytes one `arraycnv call` run over input writes.
    void ExpectMergedAsOneCallRun(const std::string& input) const {
        const CommandResult single = RunCommand(
            Caller() + " call --reference ref " + input +
                " -o single --vcf-out single.bcf --force --quiet",
            dir_.path());
        ASSERT_EQ(single.status, 0) << single.err;
        for (const std::string name : {"calls.tsv", "qc.tsv", "pass.txt", "results.txt"})
            EXPECT_EQ(ReadFile(dir_.file("out/" + name)), ReadFile(dir_.file("single." + name)))
                << name;
        EXPECT_EQ(ReadFile(dir_.file("out/calls.bcf")), ReadFile(dir_.file("single.bcf")));
    }

    std::filesystem::file_time_type CallShardTime(int k) const {
        return std::filesystem::last_write_time(
            dir_.file("out/shards/call." + std::to_string(k) + ".qc.tsv"));
    }
};

// Seven samples in shards of 3: the merged tables keep one header and the sample order, and
// the cohort VCF has every shard's columns, as one run writes them.
TEST_F(WorkflowCallEntry, ShardsOfAListOrABcfMergeTheBytesOfOneCallRun) {
    const CommandResult bcf = RunCallEntry(" vcf=simvcf/cohort.bcf");
    ASSERT_EQ(bcf.status, 0) << bcf.err;
    ExpectMergedAsOneCallRun("--vcf simvcf/cohort.bcf");
    EXPECT_EQ(ReadFile(dir_.file("out/shards/subset.2.txt")), "sim07\n");

    std::filesystem::remove_all(dir_.file("out"));
    const CommandResult list = RunCallEntry("");
    ASSERT_EQ(list.status, 0) << list.err;
    ExpectMergedAsOneCallRun("--samples list.txt");
    EXPECT_NE(ReadFile(dir_.file("out/qc.tsv")).find("\nsim07\t"), std::string::npos);
}

// Dropping a sample of the middle shard reruns it and the shards after it, not the first.
TEST_F(WorkflowCallEntry, EditedListRerunsTheShardsWhoseSamplesChanged) {
    ASSERT_EQ(RunCallEntry("").status, 0);
    const auto before0 = CallShardTime(0), before1 = CallShardTime(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::string list = ReadFile(dir_.file("list.txt"));
    const std::size_t line = list.find(dir_.file("sim/sim05.txt"));
    list.erase(line, list.find('\n', line) + 1 - line);
    WriteFile(dir_.file("list.txt"), list);
    const CommandResult edited = RunCallEntry("");
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(CallShardTime(0), before0);
    EXPECT_NE(CallShardTime(1), before1);
    ExpectMergedAsOneCallRun("--samples list.txt");
}

// A shard whose QC rows are not its samples in order (here made to look stale) fails the
// merge, naming the table and the sample, and leaves no merged table.
TEST_F(WorkflowCallEntry, ShardOutOfSampleOrderFailsTheMerge) {
    ASSERT_EQ(RunCallEntry("").status, 0);
    const std::string shard1 = dir_.file("out/shards/call.1.qc.tsv");
    std::string qc = ReadFile(shard1);
    qc.replace(qc.find("\nsim05\t"), 7, "\nsim02\t");
    WriteFile(shard1, qc);

    const CommandResult merge = RunCallEntry("");
    EXPECT_NE(merge.status, 0);
    EXPECT_NE(
        merge.err.find(shard1 + " line 3: sample 'sim02' is not among the samples of shard 1"),
        std::string::npos)
        << merge.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out/calls.tsv")));
}

// Settings the workflow owns, or a call entry it cannot run, stop it before any job.
TEST_F(WorkflowTest, CallEntryRefusesSettingsItCannotRun) {
    WriteFile(dir_.file("list.txt"), ListOf({0, 1, 2, 3}));
    const struct {
        std::string options, more, message;
    } cases[] = {
        {"--vcf-out x.bcf", " entry=call reference=ref",
         "options must not hold --vcf-out: the workflow sets it (see vcf_out)"},
        {"--threads 4", " entry=call reference=ref", "options must not hold --threads"},
        {"-o here", " entry=call reference=ref", "options must not hold -o"},
        {"", " entry=call", "entry=call needs reference=DIR"},
        {"", " entry=call reference=ref vcf_out=sub/calls.bcf",
         "vcf_out must be a file name in outdir"},
        {"", " entry=calls", "entry must be classic or call, not 'calls'"},
    };
    for (const auto& c : cases) {
        const CommandResult dry = RunCommand(WorkflowCommand(c.options, c.more, "-n --quiet"),
                                             dir_.path());
        const std::string printed = dry.out + dry.err;
        EXPECT_NE(dry.status, 0) << c.more;
        EXPECT_NE(printed.find(c.message), std::string::npos) << c.more << "\n" << printed;
    }
}

}  // namespace
}  // namespace arraycnv::testing
