/*
 * Runs argument lists for the call command through its option table and then through validation,
 * and compares the fault that comes back with the one expected. A second test reads the user's
 * page from the source tree and looks there for each flag the table reports.
 */
#include "call/call_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

// The fault Validate finds in the settings args give, or "" when none.
std::string Fault(std::vector<const char*> args) {
    CallSettings settings;
    args.insert(args.begin(), "call");
    // Parsing starts at index 1, so the word put in front is skipped. It stands outside the try: a
    // usage error from parsing itself fails the test instead of passing for a fault of Validate.
    CallOptionTable(settings).parse(static_cast<int>(args.size()), args.data(), 1);
    try {
        Validate(settings);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

TEST(CallSettings, ValidateNeedsAReferenceOneInputAndAPrefix) {
    const struct {
        std::vector<const char*> args;
        const char* fault;
    } cases[] = {
        {{"--reference", "r", "--samples", "l", "-o", "p"}, ""},
        {{"--reference", "r", "--vcf", "c.bcf", "--lrr-tag", "L", "--match", "position", "-o", "p"},
         ""},
        {{"--samples", "l", "-o", "p"}, "--reference DIR is required"},
        {{"--reference", "r", "-o", "p"}, "one input is required: --samples, --vcf or --report"},
        {{"--reference", "r", "--samples", "l", "--report", "-", "-o", "p"}, "give one input only"},
        {{"--reference", "r", "--samples", "l"}, "-o PREFIX is required"},
        {{"--reference", "r", "--samples", "l", "-o", "p", "--force", "--resume"},
         "--force and --resume exclude each other"},
        {{"--reference", "r", "--report", "f", "-o", "p", "--batch-samples", "9"},
         "give them with --vcf"},
    };
    for (const auto& c : cases) {
        const std::string fault = Fault(c.args), expected = c.fault;
        // An empty string is found in any text, so the cases without a fault need an exact
        // comparison.
        if (expected.empty()) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(expected), std::string::npos) << fault;
        }
    }
}

// The user's page documents every option the command line takes.
TEST(CallSettings, ThePageDocumentsEveryOption) {
    const std::string page = testing::ReadFile(std::string(ARRAYCNV_SOURCE_DIR) +
                                               "/docs/arraycnv-call.md");
    CallSettings settings;
    // Only the opening backtick is matched, so the page may write a value name after the flag
    // within the same code span.
    for (const std::string& flag : CallOptionTable(settings).flags())
        EXPECT_NE(page.find("`" + flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace arraycnv
