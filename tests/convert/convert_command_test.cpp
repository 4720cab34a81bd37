#include "convert/convert_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

TEST(ConvertCommandTest, RefusesMalformedCommandsWithTheReason) {
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{}, "no command given"},
        {{"frob", "x"}, "unknown command frob"},
        {{"bed"}, "bed takes exactly one input file"},
        {{"bed", "a", "b"}, "bed takes exactly one input file"},
        {{"bed", "--zap", "r"}, "unknown option --zap"},
        {{"bed", "r", "-o"}, "option -o needs a value"},
        {{"vcf-out", "r"}, "vcf-out needs --map, the marker map the calls were made with"},
        {{"report", "-m", "m", "r"}, "report writes no marker map: drop --map"},
        {{"bed", "--family", "f", "r"}, "--family is for vcf-out only"},
    };
    for (const auto& c : cases) {
        ConvertOptions options;
        EXPECT_EQ(ParseConvertOptions(c.args, options), c.problem);
    }
}

TEST(ConvertCommandTest, DefaultsFollowTheCommand) {
    // BED and VCF name chromosomes alike, so that bedtools meets their intervals.
    ConvertOptions split;
    ASSERT_EQ(ParseConvertOptions({"vcf", "-d", "out/", "-q", "in.bcf"}, split), "");
    EXPECT_EQ(split.listPath, "out/sample_list.txt");
    EXPECT_EQ(split.mapPath, "out/marker_map.pfb");
    EXPECT_TRUE(split.quiet);
    ConvertOptions bed;
    ASSERT_EQ(ParseConvertOptions({"bed", "results.txt"}, bed), "");
    EXPECT_EQ(bed.chrPrefix, "chr");
    EXPECT_EQ(bed.output, "-");
    ConvertOptions vcf;
    ASSERT_EQ(ParseConvertOptions({"vcf-out", "--map", "m.pfb", "results.txt"}, vcf), "");
    EXPECT_EQ(vcf.chrPrefix, "chr");
}

// The executable's exit codes: 0 on success, 1 on bad input and on a malformed command.
TEST(ConvertCommandTest, ExecutableExitCodes) {
    const std::string tool = std::string(ARRAYCNV_BIN_DIR) + "/convert/arraycnv-convert";
    ASSERT_TRUE(std::filesystem::exists(tool)) << "build the arraycnv-convert target";
    TempDir dir;
    WriteFile(dir.file("results.txt"),
              "S\t2\t1\t3\t3\t100\t300\t201\trs1\trs3\t1\t5\t5\t0.002\n");
    const auto ok = RunCommand(tool + " rawcnv results.txt", dir.path());
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out,
              "chr2:100-300 numsnp=3 length=201 state2,cn=1 S startsnp=rs1 endsnp=rs3 conf=5\n");
    const auto missing = RunCommand(tool + " bed absent.txt", dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("arraycnv-convert: error: Results file absent.txt"),
              std::string::npos)
        << missing.err;
    const auto usage = RunCommand(tool + " bed", dir.path());
    EXPECT_EQ(usage.status, 1);
    EXPECT_NE(usage.err.find("Usage: arraycnv-convert"), std::string::npos);
}

}  // namespace
}  // namespace arraycnv
