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
    // finish does, whatever order the jobs run in.
    CommandResult RunWorkflow(const std::string& options = "") const {
        return RunCommand("snakemake -s " ARRAYCNV_SOURCE_DIR "/workflow/Snakefile --cores 2"
                          " --keep-going --quiet --config samples=" + dir_.file("list.txt") +
                              " workdir=" + dir_.path() + " outdir=" + dir_.file("out") +
                              " shard_size=3 arraycnv=" + Caller() + " 'options=" + options + "'",
                          dir_.path());
    }

    // One run of the caller over the whole list, into a fresh results file.
    CommandResult RunSingle(const std::string& options = "") const {
        std::filesystem::remove(dir_.file("single.txt"));
        return RunCommand(Caller() + " --callcnv --filelist list.txt --outfile single.txt " + options,
                          dir_.path());
    }

    // The merged files are the bytes of one run of the caller over the current list.
    void ExpectMergedAsOneRun(const std::string& options = "") const {
        const CommandResult single = RunSingle(options);
        ASSERT_EQ(single.status, 0) << single.err;
        ASSERT_FALSE(single.out.empty());
        EXPECT_EQ(ReadFile(dir_.file("out/quality.txt")), single.out);
        EXPECT_EQ(ReadFile(dir_.file("out/calls.txt")), ReadFile(dir_.file("single.txt")));
    }

    std::filesystem::file_time_type ShardTime(int k) const {
        return std::filesystem::last_write_time(dir_.file("out/shards/quality." + std::to_string(k) + ".txt"));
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

}  // namespace
}  // namespace arraycnv::testing
