/*
 * Drives the option table with small command lines and checks the values it stores, the exact
 * wording of its usage errors, the help text, short names, operands and the "--flag=value" form.
 * Several tests share one settings struct and the table bound to it. The last two tests check the
 * run log's prefixes and level filter, and the step timer that reports through the log when its
 * scope ends.
 */
#include "cli/option_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/option_binders.h"
#include "cli/run_log.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

// Target of the options below; the initial values are the defaults that help prints.
struct Settings {
    int threads = 1;
    double limit = 0.35;
    std::string mode = "hmm";
    std::string out;
    bool force = false;
};

// The binders keep hold of the fields of s, so s has to outlive the returned table, and help reads
// the values as they stand when it is called.
OptionTable TableFor(Settings& s) {
    OptionTable table;
    table.section("Run");
    table.value("--threads", "N", "worker threads", ShowInt(s.threads),
                IntInto(s.threads, "--threads", 1, 256));
    table.value("--limit", "X", "a limit", ShowDouble(s.limit),
                DoubleInto(s.limit, "--limit", 0.0, 10.0));
    table.value("--mode", "M", "caller", ShowText(s.mode),
                ChoiceInto(s.mode, "--mode", {"hmm", "refine", "classic"}));
    table.value("-o", "PREFIX", "outputs", ShowText(s.out), TextInto(s.out, "-o"));
    table.flag("--force", "replace outputs", [&s] { s.force = true; });
    return table;
}

// Parses args (after a program name) and returns the usage error's text, or "" when none.
std::string ParseError(const std::vector<const char*>& args, Settings& s) {
    std::vector<const char*> argv = {"tool"};
    argv.insert(argv.end(), args.begin(), args.end());
    try {
        TableFor(s).parse(static_cast<int>(argv.size()), argv.data(), 1);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

TEST(OptionTable, SetsValuesAndSwitchesLastValueWins) {
    Settings s;
    EXPECT_EQ(ParseError({"--threads", "3", "--mode", "classic", "--force", "-o", "run",
                          "--threads", "8", "--limit", "0.5"},
                         s),
              "");
    // The second --threads, 8, replaced the 3 given first.
    EXPECT_EQ(s.threads, 8);
    EXPECT_EQ(s.mode, "classic");
    EXPECT_TRUE(s.force);
    EXPECT_EQ(s.out, "run");
    EXPECT_EQ(s.limit, 0.5);
}

TEST(OptionTable, RefusesWhatItDoesNotKnowWithTheClosestName) {
    // "--threds" is one letter short and gets a suggestion; "--thr" is four letters short and gets
    // none. "4x" fails because the whole text must be the number, and "nan" because it lies in no
    // range.
    const struct {
        std::vector<const char*> args;
        std::string message;
    } cases[] = {
        {{"--threds", "4"}, "unknown option '--threds'; did you mean --threads?"},
        {{"--forse"}, "unknown option '--forse'; did you mean --force?"},
        {{"--threads=4"}, "unknown option '--threads=4'; did you mean --threads?"},
        // No prefix matching: a shortened name is not the option.
        {{"--thr", "4"}, "unknown option '--thr'"},
        {{"--gc-adjust"}, "unknown option '--gc-adjust'"},
        {{"stray"}, "unknown option 'stray'"},
        {{"--threads"}, "option --threads needs a value (N)"},
        {{"--threads", "0"}, "option --threads: expected an integer in [1, 256], got '0'"},
        {{"--threads", "4x"}, "option --threads: expected an integer in [1, 256], got '4x'"},
        {{"--limit", "nan"}, "option --limit: expected a number in [0, 10], got 'nan'"},
        {{"--mode", "fast"}, "option --mode: expected one of hmm, refine, classic, got 'fast'"},
        {{"-o", ""}, "option -o needs a non-empty value"},
    };
    for (const auto& c : cases) {
        Settings s;
        EXPECT_EQ(ParseError(c.args, s), c.message) << c.args[0];
    }
}

TEST(OptionTable, HelpShowsEveryOptionWithTheLiveDefault) {
    Settings s;
    OptionTable table = TableFor(s);
    s.threads = 6;  // a default changed after the table was built is what help shows
    const std::string help = table.help("usage: tool [options]");
    // A search with rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(help.rfind("usage: tool [options]\n\nRun:\n", 0), 0u) << help;
    // Descriptions start after 26 characters: two spaces, the flag with its value name, then
    // padding, here 2 + 11 + 13.
    EXPECT_NE(help.find("  --threads N             worker threads [6]\n"), std::string::npos)
        << help;
    EXPECT_NE(help.find("  --limit X               a limit [0.35]\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --mode M                caller [hmm]\n"), std::string::npos) << help;
    // No default shown where there is none.
    EXPECT_NE(help.find("  -o PREFIX               outputs\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --force                 replace outputs\n"), std::string::npos) << help;
}

// A tool with a command word and an input besides its options, and short names for some.
TEST(OptionTable, ShortNamesAndOperands) {
    std::string out = "-";
    bool quiet = false;
    std::vector<std::string> operands;
    OptionTable table;
    table.value("--output", "FILE", "file to write", ShowText(out), TextInto(out, "--output"));
    table.alias("--output", "-o");
    table.flag("--quiet", "no progress bar", [&quiet] { quiet = true; });
    table.alias("--quiet", "-q");
    table.operands([&operands](std::string_view arg) { operands.emplace_back(arg); });
    const char* argv[] = {"tool", "bed", "-q", "calls.txt", "-o", "-", "-", "--output", "x.bed"};
    // The first "-" follows -o and is its value, the second stands alone and is an operand. The
    // later --output then replaces "-" with "x.bed".
    table.parse(9, argv, 1);
    EXPECT_EQ(operands, (std::vector<std::string>{"bed", "calls.txt", "-"}));
    EXPECT_TRUE(quiet);
    EXPECT_EQ(out, "x.bed");
    // Both names lead to one entry, and flags() lists it once, under its long name.
    EXPECT_EQ(table.find("-o"), table.find("--output"));
    EXPECT_EQ(table.flags(), (std::vector<std::string>{"--output", "--quiet"}));

    const std::string help = table.help("usage");
    EXPECT_NE(help.find("  -o, --output FILE       file to write [x.bed]\n"), std::string::npos)
        << help;
    EXPECT_NE(help.find("  -q, --quiet             no progress bar\n"), std::string::npos) << help;

    // Operands do not swallow unknown options, nor an option's missing value.
    const struct {
        std::vector<const char*> args;
        std::string message;
    } faults[] = {
        {{"-x"}, "unknown option '-x'"},
        {{"--outptu", "f"}, "unknown option '--outptu'; did you mean --output?"},
        {{"bed", "-o"}, "option --output needs a value (FILE)"},
    };
    // In the last case the line holds -o, yet the message names --output, the entry the alias
    // stands for.
    for (const auto& fault : faults) {
        std::vector<const char*> args = {"tool"};
        args.insert(args.end(), fault.args.begin(), fault.args.end());
        try {
            table.parse(static_cast<int>(args.size()), args.data(), 1);
            ADD_FAILURE() << fault.message;
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), fault.message);
        }
    }
}

// "--flag=value" is read only by a table that asks for it.
TEST(OptionTable, EqualsFormWhenAccepted) {
    Settings s;
    OptionTable table = TableFor(s);
    // Without this call "--threads=4" is an unknown option, as the test of refusals above shows.
    table.acceptEqualsValues();
    const char* argv[] = {"tool", "--threads=4", "--mode=refine", "-o", "run", "--limit=0"};
    table.parse(6, argv, 1);
    EXPECT_EQ(s.threads, 4);
    EXPECT_EQ(s.mode, "refine");
    EXPECT_EQ(s.limit, 0.0);
    // "--threads=" does give a value, the empty text, so the integer check refuses it rather than
    // the check for a missing value.
    const struct {
        const char* arg;
        std::string message;
    } faults[] = {
        {"--force=yes", "option --force takes no value"},
        {"--threads=", "option --threads: expected an integer in [1, 256], got ''"},
        {"--thread=4", "unknown option '--thread=4'; did you mean --threads?"},
        // Only long options take the form.
        {"-o=run", "unknown option '-o=run'; did you mean -o?"},
    };
    for (const auto& fault : faults) {
        const char* args[] = {"tool", fault.arg};
        try {
            table.parse(2, args, 1);
            ADD_FAILURE() << fault.arg;
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), fault.message);
        }
    }
}

// One name has two letters swapped and one lacks a letter; the two far from every flag give an
// empty string.
TEST(ClosestFlag, OnlyNearNamesAreSuggested) {
    const std::vector<std::string> flags = {"--samples", "--sample-subset", "--reference"};
    EXPECT_EQ(ClosestFlag("--sampels", flags), "--samples");
    EXPECT_EQ(ClosestFlag("--refrence", flags), "--reference");
    EXPECT_EQ(ClosestFlag("--xyz", flags), "");
    EXPECT_EQ(ClosestFlag("-q", flags), "");
}

TEST(RunLog, PrefixesAndFiltersByLevel) {
    std::ostringstream out;
    RunLog log("arraycnv call", out, LogLevel::kInfo);
    log.info("reading");
    log.warning("few markers");
    log.error("no reference");
    log.debug("hidden");
    { StepTimer timer(log, "not shown at info"); }
    // From here on debug lines are written. The timer in the next block reports when the block
    // closes, before the text is read.
    log.setLevel(LogLevel::kDebug);
    { StepTimer timer(log, "load"); }
    const std::string text = out.str();
    // The elapsed time differs from run to run, so the text is compared up to the timer's line,
    // and of that line only the prefix and the unit at its end are checked. The exact comparison
    // also shows that neither the debug line nor the first timer was written.
    EXPECT_EQ(text.substr(0, text.rfind("arraycnv call: load: ")),
              "arraycnv call: reading\narraycnv call: warning: few markers\n"
              "arraycnv call: error: no reference\n");
    EXPECT_EQ(text.substr(text.size() - 3), " s\n");
}

TEST(StepTimer, SaysWhenItsStepStopped) {
    std::ostringstream out;
    RunLog log("t", out, LogLevel::kDebug);
    try {
        StepTimer timer(log, "read");
        // The throw destroys the timer while the stack unwinds, and it then reports a stop instead
        // of a plain time.
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(out.str().rfind("t: read: stopped after ", 0), 0u) << out.str();
}

}  // namespace
}  // namespace arraycnv
