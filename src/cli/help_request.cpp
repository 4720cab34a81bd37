/*
 * Wraps option parsing so that a request for help wins over a usage error. Options set before the
 * faulty argument keep their new values when askForHelp runs.
 */
#include "cli/help_request.h"

#include <algorithm>
#include <string_view>

#include "cli/option_table.h"
#include "tool/option_values.h"

namespace arraycnv {

void ParseOrHelp(const OptionTable& table, int argc, const char* const* argv, int first,
                 const std::function<void()>& askForHelp) {
    try {
        table.parse(argc, argv, first);
    } catch (const UsageError&) {
        if (std::none_of(argv + first, argv + argc,
                         [](std::string_view arg) { return arg == "-h" || arg == "--help"; }))
            throw;
        askForHelp();
    }
}

}  // namespace arraycnv
