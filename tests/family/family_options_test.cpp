/*
 * Checks the command line of the family tool without starting it: what a full line sets, which
 * message a bad line gives, and what the help text shows. The parsing tests go through ParseError,
 * which turns the thrown UsageError into plain text so that good and bad lines can be compared in
 * the same way.
 */
#include "family/family_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tool/option_values.h"

namespace arraycnv {
namespace {

// Parses args after the program name; the usage error's text, or "" with options set.
std::string ParseError(std::vector<const char*> args, FamilyOptions& options) {
    // args is a copy, so the caller's list keeps its own first element; the failure message in the
    // refusal test relies on that.
    args.insert(args.begin(), "arraycnv-family");
    try {
        // If parsing throws, the assignment does not happen and options keeps its former values.
        // Exceptions of other kinds pass through and fail the test.
        options = ParseFamilyOptions(static_cast<int>(args.size()),
                                     const_cast<char**>(args.data()));
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

TEST(FamilyOptions, ReadsEveryOptionUnderBothNames) {
    for (const char* out : {"-o", "--out"}) {
        FamilyOptions o;
        ASSERT_EQ(ParseError({"--pedigree", "t.fam", "--results", "r.txt", "--samples", "s.list",
                              out, "f.tsv", "--reference", "ref", "--platform", "2"},
                             o),
                  "");
        EXPECT_EQ(o.pedigreePath, "t.fam");
        EXPECT_EQ(o.resultsPath, "r.txt");
        EXPECT_EQ(o.listPath, "s.list");
        EXPECT_EQ(o.outPath, "f.tsv");
        // The reference folder and the platform are checked together through the map path they
        // produce: ref with platform 2.
        EXPECT_EQ(FamilyMapPath(o), "ref/Illumina.660k.pfb");
    }
}

TEST(FamilyOptions, RefusesIncompleteOrBadLines) {
    // The first four lines leave out one required option each. The bad platform value and the
    // unknown name are reported even though the required options are missing too, so those errors
    // must come before the check for completeness.
    const struct {
        std::vector<const char*> args;
        std::string message;
    } cases[] = {
        {{"--results", "r", "--samples", "s", "-o", "t"}, "--pedigree FILE is required"},
        {{"--pedigree", "p", "--samples", "s", "-o", "t"}, "--results FILE is required"},
        {{"--pedigree", "p", "--results", "r", "-o", "t"}, "--samples LIST is required"},
        {{"--pedigree", "p", "--results", "r", "--samples", "s"}, "-o TABLE is required"},
        {{"--platform", "3"}, "option --platform: expected an integer in [0, 2], got '3'"},
        {{"--pedigre", "p"}, "unknown option '--pedigre'; did you mean --pedigree?"},
        {{"--out"}, "option --out needs a value (TABLE)"},
        // --help and --version need none of the required options.
        {{"-h"}, ""},
        {{"--version"}, ""},
    };
    for (const auto& c : cases) {
        FamilyOptions o;
        EXPECT_EQ(ParseError(c.args, o), c.message) << c.args[0];
    }
}

TEST(FamilyOptions, HelpShowsBothNamesAndTheDefaults) {
    std::ostringstream out;
    WriteFamilyUsage(out);
    const std::string help = out.str();
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // help begins with the usage line.
    EXPECT_EQ(help.rfind("Usage: arraycnv-family --pedigree PED", 0), 0u) << help;
    EXPECT_NE(help.find("  --reference DIR         the caller's reference folder [configfile]\n"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("[0]\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  -o, --out TABLE"), std::string::npos) << help;
    EXPECT_NE(help.find("  -h, --help"), std::string::npos) << help;
}

}  // namespace
}  // namespace arraycnv
