/*
 * Checks how the common entry of the tools turns the outcome of a body into an exit status and a
 * message on standard error. Each case supplies a body that returns or throws; it runs with
 * std::cerr redirected into a string, and the status and the whole text are compared.
 */
#include "tool/companion_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "text_io/input_error.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

// Runs body through the entry with standard error captured.
std::pair<int, std::string> RunCaptured(const std::function<int()>& body) {
    std::ostringstream err;
    std::streambuf* saved = std::cerr.rdbuf(err.rdbuf());
    const int status = RunCompanionTool("tool", body);
    // The old buffer must be back before err is destroyed, or std::cerr would go on writing to a
    // buffer that no longer exists.
    std::cerr.rdbuf(saved);
    return {status, err.str()};
}

TEST(RunCompanionTool, ReportsWhatTheBodyThrowsOnOneLineAndExitsOne) {
    struct Case {
        const char* note;
        std::function<int()> body;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"status passes through", [] { return 2; }, 2, ""},
        {"usage error points to the help",
         []() -> int { throw UsageError("option --n: needs a value"); }, 1,
         "tool: error: option --n: needs a value\nTry 'tool --help'.\n"},
        {"input error", []() -> int { throw InputError("File x could not be opened"); }, 1,
         "tool: error: File x could not be opened\n"},
        {"any other exception",
         []() -> int {
             // Its text joins a prefix from the library, the "status" given here and the message
             // of the error code.
             throw std::filesystem::filesystem_error(
                 "status", std::make_error_code(std::errc::filename_too_long));
         },
         1, "tool: error: filesystem error: status: File name too long\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const auto [status, err] = RunCaptured(c.body);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(err, c.err);
    }
}

}  // namespace
}  // namespace arraycnv
