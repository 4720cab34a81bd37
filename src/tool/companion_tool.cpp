/*
 * Wraps the body of a tool so that its exceptions become a message and an exit status. The
 * preparations come before the body can write anything, and the standard streams are finished
 * last, after an error too.
 */
#include "tool/companion_tool.h"

#include <exception>
#include <iostream>

#include "tool/option_values.h"
#include "tool/standard_streams.h"
#include "tool/tool_version.h"

namespace arraycnv {
namespace {

int RunReportingErrors(const std::string& tool, const std::function<int()>& body) {
    try {
        return body();
    } catch (const UsageError& e) {
        std::cerr << tool << ": error: " << e.what() << "\nTry '" << tool << " --help'.\n";
    } catch (const std::exception& e) {
        std::cerr << tool << ": error: " << e.what() << '\n';
    }
    return 1;
}

}  // namespace

int RunCompanionTool(const std::string& tool, const std::function<int()>& body) {
    ReportFileSizeLimitAsError();
    WarnOfSlowBuild(tool);
    return FinishStandardStreams(RunReportingErrors(tool, body),
                                 tool + ": error: could not write standard output");
}

}  // namespace arraycnv
