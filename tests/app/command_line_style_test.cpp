// The seven tools answer the same command-line words the same way: --help and -h print the full
// usage on standard output with status 0, --version prints the version, a bad command exits 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/test_files.h"

namespace arraycnv::testing {
namespace {

std::string Tool(const std::string& name) {
    return std::string(ARRAYCNV_BIN_DIR) + (name == "arraycnv" ? "" : "/" + name.substr(9)) + "/" +
           name;
}

const char* const kTools[] = {"arraycnv",          "arraycnv-reference", "arraycnv-simulate",
                              "arraycnv-evaluate", "arraycnv-convert",   "arraycnv-plot",
                              "arraycnv-family"};

TEST(CommandLineStyle, HelpVersionAndBadCommandsAlikeInEveryTool) {
    TempDir dir;
    for (const std::string tool : kTools) {
        SCOPED_TRACE(tool);
        const CommandResult help = RunCommand(Tool(tool) + " --help", dir.path());
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("Usage: " + tool + " ", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos);
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(RunCommand(Tool(tool) + " -h", dir.path()).out, help.out);

        const CommandResult version = RunCommand(Tool(tool) + " --version", dir.path());
        EXPECT_EQ(version.status, 0);
        EXPECT_TRUE(std::regex_match(
            version.out,
            std::regex(tool + " [0-9]+\\.[0-9]+\\.[0-9]+( \\(commit [0-9a-f]+(-modified)?\\))?\n")))
            << version.out;

        const CommandResult bad = RunCommand(Tool(tool) + " --no-such-option", dir.path());
        EXPECT_EQ(bad.status, 1);
        EXPECT_EQ(bad.out, "");
        EXPECT_NE(bad.err, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Building takes minutes and hundreds of megabytes: a bare command only shows the usage.
TEST(CommandLineStyle, ReferenceBuilderWithoutArgumentsShowsItsUsageAndBuildsNothing) {
    TempDir dir;
    const CommandResult bare = RunCommand(Tool("arraycnv-reference"), dir.path());
    EXPECT_EQ(bare.status, 1);
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err.rfind("Usage: arraycnv-reference ", 0), 0u) << bare.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Each command of the converter has its own usage, holding its options and no other's.
TEST(CommandLineStyle, ConverterCommandsHaveTheirOwnHelp) {
    struct Case {
        const char* args;
        const char* has;
        const char* lacks;
    };
    const Case cases[] = {
        {"bed --help", "--chr-prefix", "--out-dir"},
        {"--help rawcnv", "--output", "--chr-prefix"},
        {"report -h", "--out-dir", "--map"},
        {"vcf --help", "marker map to write", "--output"},
        {"vcf-out --bogus --help", "required", "--quiet"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandResult r = RunCommand(Tool("arraycnv-convert") + " " + c.args, dir.path());
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("Usage: arraycnv-convert "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.has), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(c.lacks), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Commands:"), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace arraycnv::testing
