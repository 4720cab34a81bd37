/*
 * Parses argument lists through the option table into an EvaluateOptions, validates the result,
 * and checks the stored values or the UsageError text. The table stays tied to the options object
 * it was built from: parsing writes into that object, and help printed afterwards shows its
 * current values.
 */
#include "evaluate/evaluate_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/option_values.h"

namespace arraycnv {
namespace {

// The program name goes in before the pointers are taken, because an insertion could move the
// strings and leave argv dangling. Parsing starts at index 1 to skip that name.
EvaluateOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "arraycnv-evaluate");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    EvaluateOptions options;
    EvaluateOptionTable(options).parse(static_cast<int>(argv.size()), argv.data(), 1);
    Validate(options);
    return options;
}

TEST(EvaluateOptions, MosaicScoresNeedBothMosaicFilesAndNeitherCnvFile) {
    const EvaluateOptions mosaic = Parse({"--mosaic-truth", "t.tsv", "--mosaic-calls", "m.tsv"});
    EXPECT_EQ(mosaic.mosaicCallsPath, "m.tsv");
    EXPECT_TRUE(mosaic.truthPath.empty());
    // A limit of 0 must stay distinct from no limit, so maxP is tested for presence before its
    // value is read.
    const EvaluateOptions cnvs = Parse({"--truth", "t.tsv", "--results", "r", "--max-p", "0"});
    ASSERT_TRUE(cnvs.maxP.has_value());
    EXPECT_EQ(*cnvs.maxP, 0.0);
    EXPECT_FALSE(Parse({"--truth", "t.tsv", "--results", "r"}).maxP.has_value());
    const std::pair<std::vector<std::string>, std::string> faults[] = {
        {{"--mosaic-truth", "t.tsv"}, "--mosaic-truth and --mosaic-calls go together"},
        {{"--truth", "t.tsv", "--mosaic-calls", "m.tsv"}, "go together"},
        {{"--results", "r"}, "--truth FILE is required"},
        {{"--truth", "t.tsv", "--results", "r", "--max-p", "1.5"}, "option --max-p"},
        {{"--truth", "t.tsv", "--result", "r"}, "did you mean --results?"},
    };
    for (const auto& [args, message] : faults) {
        try {
            Parse(args);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const UsageError& e) {
            // Each expected message is a fragment looked for anywhere in the exception text.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(EvaluateOptions, HelpShowsTheMaxPGivenOrAllCalls) {
    EvaluateOptions options;
    const OptionTable table = EvaluateOptionTable(options);
    EXPECT_NE(table.help(EvaluateUsageLine()).find("[all calls]"), std::string::npos);
    const char* argv[] = {"arraycnv-evaluate", "--max-p", "0.05"};
    table.parse(3, argv, 1);
    EXPECT_NE(table.help(EvaluateUsageLine()).find("in [0, 1] [0.05]"), std::string::npos);
}

}  // namespace
}  // namespace arraycnv
