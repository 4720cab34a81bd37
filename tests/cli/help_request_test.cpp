/*
 * Checks what becomes of a usage error on a command line that also asks for help: the help is
 * given and the error dropped, while a line without a help flag throws the error on. Each case
 * builds a fresh table and records both outcomes.
 */
#include "cli/help_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/option_binders.h"
#include "cli/option_table.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

TEST(ParseOrHelp, AFaultOnALineAskingForHelpShowsTheHelp) {
    struct Case {
        std::vector<const char*> args;
        bool help;   // the help was asked for
        bool fault;  // the fault was thrown on
    };
    const Case cases[] = {
        {{"--threads", "2"}, false, false}, {{"--help"}, true, false},
        {{"-h", "--bogus"}, true, false},   {{"--threads", "0", "--help"}, true, false},
        {{"--bogus"}, false, true},         {{"--threads", "0"}, false, true},
    };
    for (const Case& c : cases) {
        int threads = 1;
        bool help = false;
        OptionTable table;
        table.value("--threads", "N", "threads", ShowInt(threads),
                    IntInto(threads, "--threads", 1, 8));
        table.flag("--help", "this text", [&help] { help = true; });
        table.alias("--help", "-h");
        std::vector<const char*> argv = {"tool"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        bool thrown = false;
        try {
            // The flag's own action and this callback set the same variable. For "--threads 0
            // --help" the fault, 0 being outside 1 to 8, stands before the help flag, so the rest
            // of the line has to be looked at too.
            ParseOrHelp(table, static_cast<int>(argv.size()), argv.data(), 1,
                        [&help] { help = true; });
        } catch (const UsageError&) {
            thrown = true;
        }
        EXPECT_EQ(help, c.help) << c.args.front();
        EXPECT_EQ(thrown, c.fault) << c.args.front();
    }
}

}  // namespace
}  // namespace arraycnv
