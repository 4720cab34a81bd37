// --threads beyond what a run can use: more workers than samples, or more than the system
// grants. Either way the run must give the bytes of a single-threaded run, not abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

const std::vector<int> kMarkers = {60, 40};

std::string Caller() { return std::string(ARRAYCNV_BIN_DIR) + "/arraycnv"; }

std::string MaskTimes(const std::string& text) {
    return std::regex_replace(text, std::regex("Time: [0-9]+"), "Time: T");
}

class ThreadLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTinyReference(dir.path(), kMarkers);
        WriteFile(dir.file("s1.txt"), TinySampleFile(kMarkers, {}, 1));
        WriteFile(dir.file("s2.txt"), TinySampleFile(kMarkers, {{1, 20, 35, -0.9f}}, 2));
    }
    // Runs the caller on list.txt into out.txt; before is shell text run first (limits).
    CommandResult Run(const std::string& threads, const std::string& before = "") {
        std::filesystem::remove(dir.file("out.txt"));
        CommandResult r = RunCommand(before + Caller() +
                                         " --callcnv --filelist list.txt --outfile out.txt"
                                         " --no-cache --threads " +
                                         threads,
                                     dir.path());
        r.err = MaskTimes(r.err);
        r.out += ReadFile(dir.file("out.txt"));  // compared together with the quality lines
        return r;
    }
    TempDir dir;
};

TEST_F(ThreadLimitsTest, FarMoreThreadsThanSamplesRunLikeOne) {
    WriteFile(dir.file("list.txt"), "s1.txt S1\ns2.txt S2\ns1.txt S3\n");
    const CommandResult one = Run("1");
    ASSERT_EQ(one.status, 0) << one.err;
    // A million threads cannot all be started; only three have work.
    const CommandResult many = Run("1000000");
    EXPECT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
}

TEST_F(ThreadLimitsTest, ThreadsTheSystemRefusesLeaveTheRunToThoseStarted) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    std::string list;
    for (int i = 0; i < 16; ++i)
        list += (i % 2 ? "s2.txt S" : "s1.txt S") + std::to_string(i) + "\n";
    WriteFile(dir.file("list.txt"), list);
    const CommandResult one = Run("1");
    ASSERT_EQ(one.status, 0) << one.err;
    // Stacks of 512 MB in 3 GB of address space: only a few of the 16 threads can start.
    const CommandResult limited = Run("16", "ulimit -s 524288 && ulimit -v 3145728 && ");
    EXPECT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(limited.out, one.out);
    EXPECT_EQ(limited.err, one.err);
}

}  // namespace
}  // namespace arraycnv::testing
