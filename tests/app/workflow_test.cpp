#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

TEST(Workflow, ShardedRunMergesToTheBytesOfOneRun) {
    if (std::system("command -v snakemake >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "snakemake is not installed";
    TempDir dir;
    const std::vector<int> markers = {60, 40};
    WriteTinyReference(dir.path(), markers);
    std::string list;
    for (int i = 0; i < 7; ++i) {
        const std::string name = "w" + std::to_string(i) + ".txt";
        std::vector<PlantedSignal> planted;
        if (i % 2 == 0) planted.push_back({1, 10 + i, 28 + i, -0.9f});
        WriteFile(dir.file(name), TinySampleFile(markers, planted, 40 + i));
        list += name + " W" + std::to_string(i) + "\n";
    }
    WriteFile(dir.file("list.txt"), list);
    const std::string caller = std::string(ARRAYCNV_BIN_DIR) + "/arraycnv";
    const CommandResult single =
        RunCommand(caller + " --callcnv --filelist list.txt --outfile single.txt", dir.path());
    ASSERT_EQ(single.status, 0) << single.err;

    const CommandResult flow = RunCommand(
        "snakemake -s " ARRAYCNV_SOURCE_DIR "/workflow/Snakefile --cores 2 --quiet --config"
        " samples=" + dir.file("list.txt") + " workdir=" + dir.path() + " outdir=" +
            dir.file("out") + " shard_size=3 arraycnv=" + caller,
        dir.path());
    ASSERT_EQ(flow.status, 0) << flow.err;
    EXPECT_EQ(ReadFile(dir.file("out/calls.txt")), ReadFile(dir.file("single.txt")));
    EXPECT_EQ(ReadFile(dir.file("out/quality.txt")), single.out);
    EXPECT_FALSE(single.out.empty());
}

}  // namespace
}  // namespace arraycnv::testing
