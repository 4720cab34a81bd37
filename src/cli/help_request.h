#ifndef ARRAYCNV_CLI_HELP_REQUEST_H
#define ARRAYCNV_CLI_HELP_REQUEST_H

#include <functional>

namespace arraycnv {

class OptionTable;

// Parses argv[first..argc) with table; when that throws UsageError and "-h" or "--help" is
// among the arguments, calls askForHelp instead, so that who asks for the help after a typo
// (or before one) gets it. Other faults are thrown on.
void ParseOrHelp(const OptionTable& table, int argc, const char* const* argv, int first,
                 const std::function<void()>& askForHelp);

}  // namespace arraycnv

#endif
