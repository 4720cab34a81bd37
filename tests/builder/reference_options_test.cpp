/*
 * Checks the conversion between command-line words and ReferenceSettings in both directions.
 * Argument lists go through ParseReferenceArguments, and the tests read the resulting settings or
 * look for a fragment of the UsageError message. The help text is searched for printed defaults.
 * ReferenceOptionsText runs the other way, and its output is split into words and parsed again to
 * show that nothing it records is lost. The cases share no state, so they can run in any order.
 */
#include "builder/reference_options.h"

#include <gtest/gtest.h>

#include "tool/option_values.h"

namespace arraycnv {
namespace {

TEST(ParseReferenceArguments, ReadsEveryOption) {
    // Both ways of giving a value appear here: joined with an equals sign (--platform=2) and as
    // the following word. The map comes from --markers, which rules out --map and --from-vcf in
    // the same command.
    const ReferenceCommand c = ParseReferenceArguments({"-o",
                                                        "ref",
                                                        "--platform=2",
                                                        "--markers",
                                                        "1000",
                                                        "--founders",
                                                        "12",
                                                        "--switch-scale",
                                                        "2e4",
                                                        "--flip",
                                                        "0",
                                                        "--lrr-mean",
                                                        "-3,-0.5,0,0.3,0.6",
                                                        "--lrr-sd",
                                                        "1,0.2,0.1,0.2,0.2",
                                                        "--baf-sd",
                                                        "0.02,0.04,0.05,0.05",
                                                        "--outliers",
                                                        "0.02",
                                                        "--null-samples",
                                                        "7",
                                                        "--seed",
                                                        "18446744073709551615",
                                                        "--threads",
                                                        "3",
                                                        "-q"});
    const ReferenceSettings& s = c.settings;
    EXPECT_FALSE(c.help);
    EXPECT_EQ(s.outDir, "ref");
    EXPECT_EQ(s.platform, 2);
    EXPECT_EQ(s.markers, 1000);
    EXPECT_EQ(s.mosaic.founders, 12);
    // Scientific notation is accepted, and 2e4 is exactly 20000 as a double, so an exact
    // comparison holds.
    EXPECT_EQ(s.mosaic.switchScaleBp, 20000.0);
    EXPECT_EQ(s.mosaic.flipProbability, 0.0);
    // Lists are matched by position: index 1 is the second number of -3,-0.5,0,0.3,0.6. The next
    // line checks the last of five in the same way.
    EXPECT_EQ(s.model.lrrMean[1], -0.5);
    EXPECT_EQ(s.model.lrrSd[4], 0.2);
    // 0.04 occurs once in the --baf-sd list, so this ties bafSdHalf to the second position.
    EXPECT_EQ(s.model.bafSdHalf, 0.04);
    EXPECT_EQ(s.model.outlierFraction, 0.02);
    EXPECT_EQ(s.nullSamples, 7);
    // This is 2^64 - 1, the largest 64-bit unsigned value. Parsing the seed through a signed
    // integer or a double would not preserve it: a double rounds it to 2^64.
    EXPECT_EQ(s.seed, 18446744073709551615ull);
    EXPECT_EQ(s.threads, 3);
    // --gc-windows was not given, so these are the default widths. The parentheses around the
    // vector are needed because the preprocessor would otherwise split the macro arguments at the
    // comma inside the braces.
    EXPECT_EQ(s.gcWindows, (std::vector<int>{1000000, 50000}));
    EXPECT_FALSE(s.progress);
    EXPECT_TRUE(ParseReferenceArguments({"--help"}).help);
    // Maps of current arrays: millions of markers.
    EXPECT_EQ(ParseReferenceArguments({"--markers", "5000000"}).settings.markers, 5000000);
}

TEST(ParseReferenceArguments, ReadsTheGcModelOptions) {
    // The three widths replace the two default ones instead of being added to them, and keep the
    // order given. --gc-model is parsed in a separate command below because it excludes --genome.
    const ReferenceSettings genome =
        ParseReferenceArguments({"--genome", "hg19.fa.gz", "--gc-windows", "500000,5000,100"})
            .settings;
    EXPECT_EQ(genome.genomeFasta, "hg19.fa.gz");
    EXPECT_EQ(genome.gcWindows, (std::vector<int>{500000, 5000, 100}));
    EXPECT_EQ(ParseReferenceArguments({"--gc-model=gc.txt"}).settings.gcTable, "gc.txt");
}

TEST(ParseReferenceArguments, RejectsBadCommandsWithOneMessage) {
    // The message is a fragment that must occur somewhere in the error text, so a case can stop
    // before a detail it does not want to fix, such as the upper limit of --threads.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Some cases depend on the order of checks. The widths 1 to 9 are both too narrow and too
    // many, and the width message is expected; 100 to 900 are wide enough, so only the count of
    // nine is reported. The trailing comma in 1000000, leaves an empty last item, reported as ''.
    // In --par the range 9-3 runs backwards, which rejects the list although its first range is in
    // order. Exclusions give the same wording whichever option comes first.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--platform", "3"}, "option --platform: must be 0, 1 or 2, got 3"},
        {{"--markers", "12x"}, "option --markers: expected a number, got '12x'"},
        {{"--markers"}, "option --markers needs a value (N)"},
        {{"--null-sample", "7"}, "unknown option '--null-sample'; did you mean --null-samples?"},
        {{"--map", "m.pfb", "--markers", "100"}, "--map and --markers exclude each other"},
        {{"--from-vcf", "c.bcf", "--map", "m.pfb"}, "--from-vcf and --map exclude each other"},
        {{"--markers", "100", "--from-vcf", "c.bcf"},
         "--from-vcf and --markers exclude each other"},
        {{"--from-vcf="}, "option --from-vcf: needs a file name"},
        {{"--lrr-mean", "1,2,3"}, "option --lrr-mean: expected 5 comma-separated numbers"},
        {{"--lrr-sd", "1,0.2,0,0.2,0.2"}, "option --lrr-sd: must be positive"},
        {{"--null-samples", "0"}, "option --null-samples: must be between 1 and"},
        {{"--threads", "-1"}, "option --threads: must be between 1 and"},
        {{"--flip", "1.5"}, "option --flip: must be between 0 and 1"},
        {{"--founders", "100001"}, "option --founders: must be between 1 and 100000, got 100001"},
        {{"--quiet=yes"}, "option --quiet takes no value"},
        {{"--out", ""}, "option --out: needs a folder name"},
        {{"--names", "rs"}, "option --names: must be all or classic, got 'rs'"},
        {{"--par", "60001-2699520,9-3"},
         "option --par: expected X ranges FIRST-LAST in base pairs"},
        {{"--par", "60001"}, "option --par: expected X ranges FIRST-LAST in base pairs"},
        {{"--genome", "g.fa", "--gc-model", "gc.txt"},
         "--genome and --gc-model exclude each other"},
        {{"--gc-windows", "1000000,50"},
         "option --gc-windows: must be widths from 100 to 100000000 bp, got 50"},
        {{"--gc-windows", "1000000,"}, "option --gc-windows: expected a number, got ''"},
        {{"--gc-windows", "1,2,3,4,5,6,7,8,9"}, "option --gc-windows: must be widths from 100"},
        {{"--gc-windows", "100,200,300,400,500,600,700,800,900"},
         "option --gc-windows: takes at most 8 widths"},
    };
    for (const Case& c : cases) {
        try {
            ParseReferenceArguments(c.args);
            // Reached only when parsing accepted the bad command. The failure is non-fatal, so the
            // remaining cases still run; an exception of another type would leave the loop and end
            // the test.
            ADD_FAILURE() << c.message;
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ReferenceHelpText, ShowsTheDefaults) {
    const std::string help = ReferenceHelpText();
    // The run of spaces is part of the match, so realigning the help columns means updating this
    // string.
    EXPECT_NE(help.find("--markers N             markers of a synthesised map [560000]"),
              std::string::npos);
    EXPECT_NE(help.find("[-3.53,-0.66,0,0.4,0.68]"), std::string::npos);
    EXPECT_NE(help.find("[200]"), std::string::npos);
}

// The manifest records the options as a command line that must build the same files again:
// read back, it gives the same settings (values that need quoting aside).
TEST(ReferenceOptionsText, ReadsBackToTheSameSettings) {
    // None of these values contains a space or a quote, because the splitting below does not
    // interpret shell quoting. --threads and --out are given so that their absence from the text
    // can be checked.
    const ReferenceSettings s = ParseReferenceArguments({"--platform",
                                                         "1",
                                                         "--map",
                                                         "my.pfb",
                                                         "--plink",
                                                         "cohort",
                                                         "--founders",
                                                         "12",
                                                         "--switch-scale",
                                                         "2.5e4",
                                                         "--flip",
                                                         "0.1",
                                                         "--lrr-mean",
                                                         "-3,-0.5,0,0.3,0.6",
                                                         "--baf-sd",
                                                         "0.02,0.04,0.05,0.05",
                                                         "--outliers",
                                                         "0.02",
                                                         "--null-samples",
                                                         "7",
                                                         "--seed",
                                                         "9",
                                                         "--names",
                                                         "all",
                                                         "--par",
                                                         "1-100,200-300",
                                                         "--genome",
                                                         "hg19.fa.gz",
                                                         "--gc-windows",
                                                         "500000,5000",
                                                         "--threads",
                                                         "4",
                                                         "-q",
                                                         "--out",
                                                         "elsewhere"})
                                    .settings;
    const std::string text = ReferenceOptionsText(s);
    std::vector<std::string> words;
    // Splits at single spaces. When no space is left, find returns npos and min turns it into the
    // end of the text. For "--platform 1" the first space is at 10, giving "--platform"; the next
    // word starts at 11 and ends at 12, and at becomes 13, which stops the loop.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        words.push_back(text.substr(at, space - at));
        at = space + 1;
    }
    const ReferenceSettings back = ParseReferenceArguments(words).settings;
    EXPECT_EQ(back.platform, 1);
    EXPECT_EQ(back.mapFile, "my.pfb");
    EXPECT_EQ(back.plinkPrefix, "cohort");
    EXPECT_EQ(back.mosaic.founders, 12);
    EXPECT_EQ(back.mosaic.switchScaleBp, 25000.0);
    // 0.1 has no exact binary form, so this passes only if the recorded digits read back to the
    // very same double.
    EXPECT_EQ(back.mosaic.flipProbability, 0.1);
    EXPECT_EQ(back.model.lrrMean, s.model.lrrMean);
    // --lrr-sd was not given, so this covers a default surviving the round trip.
    EXPECT_EQ(back.model.lrrSd, s.model.lrrSd);
    EXPECT_EQ(back.model.bafSdThird, 0.05);
    EXPECT_EQ(back.model.outlierFraction, 0.02);
    EXPECT_EQ(back.nullSamples, 7);
    EXPECT_EQ(back.seed, 9u);
    const std::vector<PositionRange> ranges = {{1, 100}, {200, 300}};
    EXPECT_EQ(back.pseudoautosomal, ranges);
    EXPECT_EQ(back.names, MarkerNamingRule::All);
    EXPECT_EQ(back.genomeFasta, "hg19.fa.gz");
    EXPECT_EQ(back.gcWindows, (std::vector<int>{500000, 5000}));
    // The default widths are written out even though the command did not name them. The spaces at
    // both ends make the match cover whole words.
    EXPECT_NE(ReferenceOptionsText(ParseReferenceArguments({"--gc-model", "gc.txt"}).settings)
                  .find(" --gc-model gc.txt --gc-windows 1000000,50000 "),
              std::string::npos);
    // What changes no file is not recorded.
    EXPECT_EQ(text.find("threads"), std::string::npos) << text;
    EXPECT_EQ(text.find("elsewhere"), std::string::npos) << text;
    // Comparing the position with the length of "--platform 0 ", which is 13, also requires --map
    // to follow the platform directly. The apostrophe is written the shell way: close the quoted
    // part, add an escaped quote, open a new quoted part.
    EXPECT_EQ(ReferenceOptionsText(ParseReferenceArguments({"--map", "a b's.pfb"}).settings)
                  .find("--map 'a b'\\''s.pfb'"),
              std::string("--platform 0 ").size());
    // A map from a cohort VCF is recorded as such, in the place of --map.
    EXPECT_EQ(ReferenceOptionsText(ParseReferenceArguments({"--from-vcf", "c.bcf"}).settings)
                  .find(" --from-vcf c.bcf --gc-windows "),
              std::string("--platform 0").size());
}

}  // namespace
}  // namespace arraycnv
