/*
 * Feeds literal argument lists to the simulator's option table and to the checks that span several
 * options. Parse puts a program name in front of the list, lets the table fill a SimulateOptions
 * and then runs Validate on it, so a caller gets either finished settings or the UsageError thrown
 * on the way. The help test goes to the table directly instead, because it compares the help text
 * before and after parsing into one options object.
 */
#include "simulate/simulate_options.h"

#include <gtest/gtest.h>

#include "cli/option_table.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

SimulateOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "arraycnv-simulate");
    std::vector<char*> argv;
    // The pointers lead into the strings' own buffers, so args must not change from here on. That
    // is why the program name is inserted first: inserting later could move the strings and leave
    // argv dangling.
    for (std::string& a : args) argv.push_back(a.data());
    SimulateOptions options;
    // The 1 skips the program name. Validate follows once the whole line has been read, so the
    // order of the options does not matter to it.
    SimulateOptionTable(options).parse(static_cast<int>(argv.size()), argv.data(), 1);
    Validate(options);
    return options;
}

TEST(SimulateOptions, ReadsValuesIntoTheCohortSettings) {
    // The seed is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold exactly,
    // so the number has to be read as unsigned all the way.
    const SimulateOptions o = Parse({"--reference", "ref", "--out", "sim", "--samples", "20",
                                     "--null-samples", "4", "--heavy-tails", "--baf-outliers",
                                     "0.05", "--seed", "18446744073709551615", "--cn4",
                                     "--male-share", "0.25", "--sex-chromosome-cnvs", "5"});
    EXPECT_EQ(o.referenceDir, "ref");
    EXPECT_EQ(o.cohort.samples, 20);
    EXPECT_EQ(o.cohort.nullSamples, 4);
    EXPECT_TRUE(o.cohort.signal.heavyTails);
    EXPECT_EQ(o.cohort.signal.bafOutlierFraction, 0.05);
    EXPECT_EQ(o.cohort.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.cohort.planting.copyNumber4);
    EXPECT_EQ(o.cohort.maleShare, 0.25);
    EXPECT_EQ(o.cohort.sexChromosomeCnvs, 5);
    // With only the two required options the line is accepted and the share keeps its default.
    EXPECT_EQ(Parse({"--reference", "ref", "--out", "sim"}).cohort.maleShare, 0.5);
    // List options split at commas and keep the order given: cnloh stays before loss although the
    // help lists loss first. A single item gives a list of one.
    const MosaicPlantingSettings m = Parse({"--reference", "ref", "--out", "sim", "--mosaic-events",
                                            "3", "--mosaic-types", "cnloh,loss", "--mosaic-lengths",
                                            "5000000", "--mosaic-fractions", "0.05,1"})
                                         .cohort.mosaicEvents;
    EXPECT_EQ(m.events, 3);
    EXPECT_EQ(m.changes, (std::vector<MosaicChange>{MosaicChange::CnLoh, MosaicChange::Loss}));
    EXPECT_EQ(m.lengthsBp, std::vector<int>{5000000});
    EXPECT_EQ(m.fractions, (std::vector<double>{0.05, 1.0}));
}

TEST(SimulateOptions, BadCommandLinesNameTheOption) {
    // Each entry pairs an argument list with a piece of the message it must cause. Apart from the
    // first two, the lists carry both --reference and --out, so that a missing required option
    // cannot be the error that is caught. The value nan has its own case because comparisons with
    // it are false, which lets it slip through a test such as "below the minimum or above the
    // maximum".
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--out", "sim"}, "--reference"},
        {{"--reference", "ref"}, "--out"},
        {{"--reference", "ref", "--out", "sim", "--samples", "0"}, "--samples"},
        {{"--reference", "ref", "--out", "sim", "--samples", "3x"}, "'3x'"},
        {{"--reference", "ref", "--out", "sim", "--samples", "3", "--null-samples", "4"},
         "--null-samples"},
        {{"--reference", "ref", "--out", "sim", "--min-length", "2"}, "--min-length"},
        {{"--reference", "ref", "--out", "sim", "--male-share", "1.5"}, "--male-share"},
        {{"--reference", "ref", "--out", "sim", "--sex-chromosome-cnvs", "-1"},
         "--sex-chromosome-cnvs"},
        {{"--reference", "ref", "--out", "sim", "--min-length", "50", "--max-length", "40"},
         "--max-length"},
        {{"--reference", "ref", "--out", "sim", "--nan-fraction", "nan"}, "--nan-fraction"},
        {{"--reference", "ref", "--out", "sim", "--seed", "-1"}, "--seed"},
        {{"--reference", "ref", "--out", "sim", "--platform"}, "needs a value"},
        {{"--reference", "ref", "--out", "sim", "--noise"}, "unknown option '--noise'"},
        {{"--reference", "ref", "--out", "sim", "--seeds", "2"}, "did you mean --seed?"},
        {{"--reference", "ref", "--out", "sim", "--mosaic-types", "loss,dup"}, "'dup' is not"},
        {{"--reference", "ref", "--out", "sim", "--mosaic-fractions", "0.2,"},
         "--mosaic-fractions"},
        {{"--reference", "ref", "--out", "sim", "--mosaic-lengths", "500"}, "--mosaic-lengths"},
        {{"--reference", "ref", "--out", "sim", "--trios", "2", "--mosaic-events", "1"}, "--trios"},
        // Given at its default, --samples still asks for unrelated samples.
        {{"--reference", "ref", "--out", "sim", "--samples", "10", "--trios", "2"}, "--trios"},
        {{"--reference", "ref", "--out", "sim", "--prefix", "a/b"}, "--prefix"},
        {{"--reference", "ref", "--out", "sim", "--vcf", "cohort.txt"}, "--vcf cohort.txt"},
        {{"--reference", "ref", "--out", "sim", "--phased"}, "it needs --vcf"},
        {{"--reference", "ref", "--out", "sim", "--vcf", "c.bcf", "--phase-switch-errors", "1"},
         "--phase-switch-errors needs --phased"},
        {{"--reference", "ref", "--out", "sim", "--vcf", "c.bcf", "--phased", "--trios", "2"},
         "--phased is for unrelated samples"},
    };
    for (const auto& [args, message] : cases) {
        try {
            // A failure here is non-fatal, so the remaining cases still run; an exception of
            // another type is not caught and ends the test.
            Parse(args);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(SimulateOptions, HelpShowsTheListDefaultsAndTheValuesGiven) {
    SimulateOptions options;
    // The table works on options by reference, so options has to outlive it, and a later parse
    // changes what help prints.
    const OptionTable table = SimulateOptionTable(options);
    const std::string defaults = table.help(SimulateUsageLine());
    EXPECT_NE(defaults.find("[loss,gain,cnloh]"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("[2000000,5000000,10000000]"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("[0.1,0.2,0.3,0.5]"), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("seed of the samples [1]"), std::string::npos) << defaults;
    const char* argv[] = {"arraycnv-simulate", "--mosaic-types", "cnloh", "--seed",
                          "18446744073709551615"};
    // The count 5 includes the program name. Validate is not called, so the absent --reference and
    // --out raise no error here.
    table.parse(5, argv, 1);
    const std::string given = table.help(SimulateUsageLine());
    // The brackets now hold the given value, while the list of allowed names before them stays
    // complete.
    EXPECT_NE(given.find("from: loss, gain, cnloh [cnloh]"), std::string::npos) << given;
    EXPECT_NE(given.find("[18446744073709551615]"), std::string::npos) << given;
}

}  // namespace
}  // namespace arraycnv
