// Every option a tool's --help shows is described in its manual page, docs/<tool>.md: the
// tools are found among the built executables, so a new tool or option without its
// documentation fails here, naming the tool, the option and the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace arraycnv::testing {
namespace {

namespace fs = std::filesystem;

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The options a help text names: tokens of one or two dashes and a letter, standing apart
// from the word before them, so that negative numbers ("-0.66"), ranges ("A-B") and
// hyphenated words are not taken for options. A trailing dash or comma is not part of one.
std::set<std::string> OptionsIn(const std::string& help) {
    std::set<std::string> options;
    for (std::size_t at = 0; at < help.size(); ++at) {
        if (help[at] != '-' || (at > 0 && IsWordCharacter(help[at - 1]))) continue;
        std::size_t letter = at + 1;
        if (letter < help.size() && help[letter] == '-') ++letter;
        if (letter >= help.size() || !IsLetter(help[letter])) continue;
        std::size_t end = letter;
        while (end < help.size() && IsWordCharacter(help[end])) ++end;
        while (help[end - 1] == '-') --end;
        options.insert(help.substr(at, end - at));
        at = end - 1;
    }
    return options;
}

// True when text holds option as a token of its own (not inside a longer option or word).
bool MentionsOption(const std::string& text, const std::string& option) {
    for (std::size_t at = text.find(option); at != std::string::npos;
         at = text.find(option, at + 1)) {
        const std::size_t end = at + option.size();
        const bool apartBefore = at == 0 || !IsWordCharacter(text[at - 1]);
        const bool apartAfter = end == text.size() || !IsWordCharacter(text[end]);
        if (apartBefore && apartAfter) return true;
    }
    return false;
}

// The commands a help text lists under a "Commands:" heading, one per line, each the first
// word of its line, up to the next empty line.
std::vector<std::string> CommandsIn(const std::string& help) {
    std::vector<std::string> commands;
    std::istringstream lines(help);
    std::string line;
    bool inList = false;
    while (std::getline(lines, line)) {
        if (line == "Commands:") {
            inList = true;
        } else if (inList && line.find_first_not_of(' ') == std::string::npos) {
            break;
        } else if (inList && line.rfind("  ", 0) == 0 && line[2] != ' ') {
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return commands;
}

TEST(ManualPages, OptionsOfAHelpTextAreItsDashedTokens) {
    const struct {
        const char* help;
        std::set<std::string> options;
    } cases[] = {
        {"  -o, --out DIR   folder [configfile]\n  --lrr-mean M0,..,M4 [-3.53,-0.66,0]",
         {"-o", "--out", "--lrr-mean"}},
        {"(-min for -minimum); 1 - exp(-d / BP); copy-number A-B,C-D GRCh37: 60001-2699520",
         {"-min", "-minimum", "-d"}},
        {"< --platform >\t--callcnv\t-NOnormal, -chrid C",
         {"--platform", "--callcnv", "-NOnormal", "-chrid"}},
        {"- reads standard input; --- and -- alone; --trailing-", {"--trailing"}},
    };
    for (const auto& c : cases) EXPECT_EQ(OptionsIn(c.help), c.options) << c.help;

    EXPECT_TRUE(MentionsOption("`-o`, `--out DIR`", "--out"));
    EXPECT_FALSE(MentionsOption("`--outfile FILE`", "--out"));
    EXPECT_FALSE(MentionsOption("--qc-max-wf", "--qc"));
    EXPECT_FALSE(MentionsOption("--no-cache", "-cache"));
    EXPECT_EQ(
        CommandsIn(
            "Usage: x\n\nCommands:\n  bed   to BED\n        (more)\n  vcf   to VCF\n\n  -o  out\n"),
        (std::vector<std::string>{"bed", "vcf"}));
}

// The tools: every executable named arraycnv or arraycnv-* of the build.
std::vector<fs::path> BuiltTools() {
    std::vector<fs::path> tools;
    for (const auto& entry : fs::recursive_directory_iterator(ARRAYCNV_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || (name != "arraycnv" && name.rfind("arraycnv-", 0) != 0))
            continue;
        if ((entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
            tools.push_back(entry.path());
    }
    std::sort(tools.begin(), tools.end());
    return tools;
}

struct HelpText {
    std::string command;  // what was run, as a reader of the failure would type it
    std::string text;
};

// What the tool shows of its options: its --help, each command's --help, and for the
// caller the classic usage it prints on a bad command.
std::vector<HelpText> HelpTextsOf(const fs::path& tool) {
    const std::string name = tool.filename().string();
    const std::string dir = tool.parent_path().string();
    std::vector<HelpText> texts = {
        {name + " --help", RunCommand("'" + tool.string() + "' --help", dir).out}};
    for (const std::string& command : CommandsIn(texts[0].text))
        texts.push_back({name + " " + command + " --help",
                         RunCommand("'" + tool.string() + "' " + command + " --help", dir).out});
    if (name == "arraycnv")
        texts.push_back(
            {name + " (classic usage)", RunCommand("'" + tool.string() + "'", dir).err});
    return texts;
}

TEST(ManualPages, EveryOptionOfEveryToolsHelpIsInItsPage) {
    const std::vector<fs::path> tools = BuiltTools();
    ASSERT_TRUE(std::any_of(tools.begin(), tools.end(),
                            [](const fs::path& t) { return t.filename() == "arraycnv"; }))
        << "no arraycnv executable under " << ARRAYCNV_BIN_DIR;
    for (const fs::path& tool : tools) {
        const std::string name = tool.filename().string();
        const fs::path page = fs::path(ARRAYCNV_SOURCE_DIR) / "docs" / (name + ".md");
        if (!fs::exists(page)) {
            ADD_FAILURE() << "The tool " << name << " has no manual page docs/" << name << ".md";
            continue;
        }
        const std::string text = ReadFile(page.string());
        for (const HelpText& help : HelpTextsOf(tool)) {
            const std::set<std::string> options = OptionsIn(help.text);
            EXPECT_FALSE(options.empty()) << "'" << help.command << "' shows no option:\n"
                                          << help.text;
            for (const std::string& option : options)
                EXPECT_TRUE(MentionsOption(text, option))
                    << "Option " << option << " of " << name << " (shown by '" << help.command
                    << "') is missing from its page docs/" << name << ".md";
        }
    }
}

}  // namespace
}  // namespace arraycnv::testing
