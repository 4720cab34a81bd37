/*
 * Checks how ParseCommandLine turns an argument list into RunSettings and how ResolvePlatform then
 * fills in the message and the reference paths. The tests go through the Parse helper, so a case
 * lists just the words after the program name. A refused command is judged by its whole report,
 * usage text included, and an accepted one by the settings it leaves. The path tests resolve the
 * platform after parsing, because the platform number, the reference folder and any -pdel or -pdup
 * value come from the parsed settings.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace arraycnv {
namespace {

// The program name goes in as argv[0], which the reports leave out of their count: {"--callcnv"}
// is passed as two words and reported as 1 argument. The vector is taken by value, so the
// insertion does not touch the caller's list.
ParsedCommand Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "arraycnv");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// Compared byte for byte with the end of each bad-command report, so the tabs and the space after
// "Platform" count, and a change to the usage text has to be made here too. It names neither --hmm
// nor --reference, though the parser takes both.
const char* const kUsage =
    "\n"
    "usage: arraycnv  <flags (optional)>\n"
    "flags:\n"
    "\t1. Platform \n"
    "\t< --platform > \tCurrently support two platforms: \n"
    "\t\t 0 \tIllumina.550K (Default)\n"
    "\t\t 1 \tIllumina.610K\n"
    "\n"
    "\t2. CNV Calling\n"
    "\t--callcnv\tCall CNV for each sample.\n"
    "\t--filelist\tFilelist with File_Name, sample_ID.\n"
    "\t< -chrid >   \tCall CNV on the chromosome chrid specifies. Default analyzes all 22 "
    "chromosomes.\n"
    "\t< -min >     \tMin number of probes covered by the CNV. Default is 3.\n"
    "\n"
    "\t3. Out File\n"
    "\t--outfile  \tOut file.\n"
    "\n";

// Values are counted but not echoed: "--platform 1 --filelist L" is reported with two option names
// and 4 arguments.
TEST(BadCommand, ReportEchoesOptionsButNotValuesAndCountsEveryArgument) {
    struct Case {
        std::vector<const char*> args;
        std::string secondLine;
    };
    // The noun is singular for 0 as well as for 1: "0 argument", "1 argument", but "4 arguments".
    const Case cases[] = {
        {{}, "Bad Command: arraycnv\t with: 0 argument."},
        {{"--platform", "1", "--filelist", "L"},
         "Bad Command: arraycnv --platform --filelist\t with: 4 arguments."},
        {{"--callcnv"}, "Bad Command: arraycnv --callcnv\t with: 1 argument."},
        // A value-taking option as the last argument has no value: a bad command.
        {{"--callcnv", "--filelist", "L", "--outfile"},
         "Bad Command: arraycnv --callcnv --filelist --outfile\t with: 4 arguments."},
        // An integer value beyond the int range is refused.
        {{"--callcnv", "--filelist", "L", "--outfile", "O", "-min", "2147483648"},
         "Bad Command: arraycnv --callcnv --filelist --outfile -min\t with: 7 arguments."},
    };
    for (const Case& c : cases) {
        ParsedCommand parsed = Parse(c.args);
        EXPECT_FALSE(parsed.ok);
        // The report opens with a newline, and kUsage begins with one of its own, so a blank line
        // stands between the echoed command and the usage text.
        EXPECT_EQ(parsed.badCommandReport, "\n" + c.secondLine + "\n" + kUsage);
    }
}

TEST(Options, PrefixMatchingAndValues) {
    // The words are taken strictly in order. An option takes the next word as its value whatever
    // it looks like, so "-max" swallows "-sta", which has no digits and reads as 0, and "-end"
    // then starts afresh. "-chrid5" takes the 7 that follows it; the 5 attached to the name plays
    // no part.
    ParsedCommand p = Parse({"--callcnv", "--filelist", "L", "--outfile",    "",       "--platfoo",
                             "2",         "-minimum",   "5", "-chrid5",      "7",      "-max",
                             "-sta",      "-end",       "4", "-NOnormalize", "--plat", "1",
                             "-min",      "-2147483648"});
    ASSERT_TRUE(p.ok);
    const RunSettings& s = p.settings;
    EXPECT_EQ(s.listPath, "L");
    EXPECT_EQ(s.outPath, "TEMP");  // empty results path
    EXPECT_TRUE(s.PLATFORM);
    // "--platfoo 2" counts, but the later "--plat 1" does not: the word is too short to match, or
    // the later value would have won and left 1 here.
    EXPECT_EQ(s.Platform, 2);
    EXPECT_EQ(s.chrid, 7);
    EXPECT_TRUE(s.CHRID);
    EXPECT_EQ(s.MAX_CNV_LENGTH, 0);  // "-sta" was consumed as the value of -max
    EXPECT_TRUE(s.SUBJECT_END);
    EXPECT_EQ(s.EndSubject, 4);
    EXPECT_FALSE(s.SUBJECT_STA);
    EXPECT_EQ(s.nonormal, 1);
    // Written as a subtraction because C++ has no negative literals: -2147483648 would negate
    // 2147483648, which does not fit a 32-bit int.
    EXPECT_EQ(s.MIN_CNV_LENGTH, -2147483647 - 1);  // later occurrence wins; INT_MIN fits
}

TEST(Options, RefineTakesNoValueAndMatchesItsFirstEightCharacters) {
    EXPECT_FALSE(Parse({"--callcnv", "--filelist", "L", "--outfile", "O"}).settings.REFINE);
    // "--refin" has seven characters, one short of a match, and is ignored without making the
    // command bad.
    EXPECT_FALSE(
        Parse({"--callcnv", "--filelist", "L", "--outfile", "O", "--refin"}).settings.REFINE);
    // The option stands right before --filelist on purpose: if it took a value it would swallow
    // that word, and the list path would not be "L".
    const ParsedCommand p = Parse(
        {"--callcnv", "--refinement", "--filelist", "L", "--outfile", "O"});
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.settings.REFINE);
    EXPECT_EQ(p.settings.listPath, "L");
    // --reference, which shares its first five characters, is another option.
    const ParsedCommand r = Parse(
        {"--callcnv", "--reference", "R", "--filelist", "L", "--outfile", "O"});
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.settings.REFINE);
    EXPECT_TRUE(r.settings.REFERENCE);
    EXPECT_EQ(r.settings.referenceDir, "R");
    EXPECT_EQ(r.settings.listPath, "L");
}

TEST(Options, HmmTakesNoValueAndMatchesItsFirstFiveCharacters) {
    const std::vector<const char*> base = {"--callcnv", "--filelist", "L", "--outfile", "O"};
    // "--hmmer" matches because it begins with "--hmm"; "--hm" is one character short, and "--HMM"
    // shows that case matters.
    const struct {
        const char* arg;
        bool hmm;
    } cases[] = {{"--hmm", true}, {"--hmmer", true}, {"--hm", false}, {"--HMM", false}};
    for (const auto& c : cases) {
        std::vector<const char*> args = base;
        // Inserted ahead of --filelist, so that a value wrongly taken by the option would show as
        // a lost list path.
        args.insert(args.begin() + 1, c.arg);
        const ParsedCommand p = Parse(args);
        ASSERT_TRUE(p.ok) << c.arg;
        EXPECT_EQ(p.settings.HMM, c.hmm) << c.arg;
        EXPECT_EQ(p.settings.listPath, "L") << c.arg;
        EXPECT_FALSE(p.settings.REFINE) << c.arg;
    }
    // The calibration path comes from the platform and not from --hmm: this command does not ask
    // for the likelihood caller and still gets the path.
    ParsedCommand p = Parse({"--callcnv", "--filelist", "L", "--outfile", "O", "--platform", "1"});
    ResolvePlatform(p.settings);
    EXPECT_EQ(p.settings.hmmCalibrationPath, "./configfile/Illumina.610.hmm.calibration");
}

// --help, -h and --version are whole words where an option may stand; words that only begin
// like them stay ignored, and as values of other options they are values.
TEST(Options, HelpAndVersionAreWholeWordsAndLeaveOtherArgumentsAlone) {
    struct Case {
        std::vector<const char*> args;
        bool help, version, ok;
    };
    const Case cases[] = {
        {{"--help"}, true, false, false},
        {{"-h"}, true, false, false},
        {{"--version"}, false, true, false},
        {{"--version", "-h"}, true, true, false},
        {{"-min", "2147483648", "--help"}, true, false, false},
        {{"--callcnv", "--filelist", "L", "--outfile", "O", "-h"}, true, false, true},
        {{"--callcnv", "--filelist", "L", "--outfile", "O", "--helpme", "-hx", "--versions"},
         false,
         false,
         true},
        {{"--callcnv", "--filelist", "-h", "--outfile", "--help", "-pdel", "--version"},
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        const ParsedCommand p = Parse(c.args);
        // Labels a failure with the case's last argument. back() needs a non-empty list, so a row
        // here must hold at least one word.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(p.help, c.help);
        EXPECT_EQ(p.version, c.version);
        // The ok column is compared just for rows that ask for neither help nor version.
        if (c.help || c.version) continue;
        EXPECT_EQ(p.ok, c.ok);
    }
    const ParsedCommand values = Parse(
        {"--callcnv", "--filelist", "-h", "--outfile", "--help", "-pdel", "--version"});
    EXPECT_EQ(values.settings.listPath, "-h");
    EXPECT_EQ(values.settings.outPath, "--help");
    EXPECT_EQ(values.settings.pDelPath, "--version");
    // The classic report still answers words that only begin like the new ones.
    EXPECT_EQ(Parse({"--helpme"}).badCommandReport,
              std::string("\nBad Command: arraycnv --helpme\t with: 1 argument.\n") + kUsage);
}

// Leading blanks and a sign are accepted and reading stops at the first character that is not a
// digit, so "  12abc" gives 12. Text without a leading number gives 0 and the command stays good,
// unlike a number beyond the int range, which makes it a bad command.
TEST(Options, IntegerValuesReadLikeDecimalPrefixes) {
    struct Case {
        const char* text;
        int value;
    };
    // 2147483647 is the largest value that fits; one more is refused in the BadCommand test.
    const Case cases[] = {{"5", 5}, {"  12abc", 12},           {"+7", 7}, {"-3", -3}, {"x9", 0},
                          {"", 0},  {"2147483647", 2147483647}};
    for (const Case& c : cases) {
        ParsedCommand p = Parse({"--callcnv", "--filelist", "L", "--outfile", "O", "-sta", c.text});
        ASSERT_TRUE(p.ok) << c.text;
        EXPECT_EQ(p.settings.StartSubject, c.value) << c.text;
    }
}

TEST(Platform, PathsAndMessages) {
    struct Case {
        std::vector<const char*> extra;
        std::string message, map, genotypes, pDel, pDup;
    };
    // A -pdel or -pdup value replaces that one path, and the other paths still follow the
    // platform. Platform 3 is not known: the message and the platform's paths stay empty, but the
    // given "Y" is kept. Naming platform 0 gives the default's paths with a different message. The
    // spelling varies between the files of one platform (550k, 550K, 550), which matters where
    // file names are case-sensitive.
    const Case cases[] = {
        {{},
         "Using Default Platform: Illumina 550k.",
         "./configfile/Illumina.550k.pfb",
         "./configfile/Illumina.550K.training.genotype",
         "./configfile/Illumina.550.p.Del",
         "./configfile/Illumina.550.p.Dup"},
        {{"--platform", "0"},
         "Data is come from Platform: Illumina 550k.",
         "./configfile/Illumina.550k.pfb",
         "./configfile/Illumina.550K.training.genotype",
         "./configfile/Illumina.550.p.Del",
         "./configfile/Illumina.550.p.Dup"},
        {{"--platform", "1", "-pdel", "X"},
         "Data is come from Platform: Illumina 610k.",
         "./configfile/Illumina.610k.pfb",
         "./configfile/Illumina.610K.training.genotype",
         "X",
         "./configfile/Illumina.610.p.Dup"},
        {{"--platforms", "2"},
         "Data is come from Platform: Illumina 660k.",
         "./configfile/Illumina.660k.pfb",
         "./configfile/Illumina.660K.training.genotype",
         "./configfile/Illumina.660.p.Del",
         "./configfile/Illumina.660.p.Dup"},
        {{"--platform", "3", "-pdup", "Y"}, "", "", "", "", "Y"},
        // A reference folder of its own holds the platform's file names.
        {{"--reference", "ref/cur", "--platform", "1"},
         "Data is come from Platform: Illumina 610k.",
         "ref/cur/Illumina.610k.pfb",
         "ref/cur/Illumina.610K.training.genotype",
         "ref/cur/Illumina.610.p.Del",
         "ref/cur/Illumina.610.p.Dup"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args = {"--callcnv", "--filelist", "L", "--outfile", "O"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ParsedCommand p = Parse(args);
        ASSERT_TRUE(p.ok);
        // ResolvePlatform fills in the settings it is given as well as returning the message, so
        // the path checks have to come after this call.
        EXPECT_EQ(ResolvePlatform(p.settings), c.message);
        EXPECT_EQ(p.settings.mapPath, c.map);
        EXPECT_EQ(p.settings.genotypePath, c.genotypes);
        EXPECT_EQ(p.settings.pDelPath, c.pDel);
        EXPECT_EQ(p.settings.pDupPath, c.pDup);
    }
}

}  // namespace
}  // namespace arraycnv
