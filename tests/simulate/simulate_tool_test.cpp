/*
 * Runs the built simulator as a separate process inside a temporary folder and checks, for each
 * unusable command line, the exit status, the text on the error stream and that no output folder
 * appears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace arraycnv {
namespace {

const std::string kSimulate = std::string(ARRAYCNV_BIN_DIR) + "/simulate/arraycnv-simulate";

TEST(SimulateTool, RefusesWhatItCannotSimulateAndWritesNothing) {
    const testing::TempDir dir;
    std::filesystem::create_directory(dir.file("twice"));
    // Both rows carry the name rs1 at different positions, which gives the counts 2 and 1 in the
    // expected message.
    testing::WriteFile(dir.file("twice/Illumina.550k.pfb"),
                       "Name\tChr\tPosition\tPFB\nrs1\t1\t100\t0.5\nrs1\t1\t200\t0.5\n");
    // The paths are relative and resolve against the temporary folder in which the command runs.
    const std::pair<std::string, std::string> cases[] = {
        {" --reference absent --out out",
         "arraycnv-simulate: error: Marker map file absent/Illumina.550k.pfb could not be opened"},
        {" --reference twice --out out",
         "arraycnv-simulate: error: Marker map twice/Illumina.550k.pfb: the caller reads "
         "chromosome 1 as 2 markers, the simulator as 1"},
        {" --reference twice --out out --samples 0",
         "option --samples: expected an integer in [1, 100000], got '0'\n"
         "Try 'arraycnv-simulate --help'."},
        // A folder name longer than a file system allows fails in the standard library,
        // not in the tool's own checks.
        {" --reference " + std::string(300, 'a') + " --out out",
         "arraycnv-simulate: error: filesystem error"},
    };
    for (const auto& [args, message] : cases) {
        const testing::CommandResult r = testing::RunCommand(kSimulate + args, dir.path());
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find(message), std::string::npos) << args << "\n" << r.err;
        // The cases share one folder, so an output folder left by one would fail the later ones
        // too.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out"))) << args;
    }
}

}  // namespace
}  // namespace arraycnv
