#ifndef ARRAYCNV_TOOL_COMPANION_TOOL_H
#define ARRAYCNV_TOOL_COMPANION_TOOL_H

#include <functional>
#include <string>

namespace arraycnv {

// The entry of a companion tool, which its main() returns: makes a write past the file size
// limit an error, runs body and takes its exit status, then checks the standard streams
// (FinishStandardStreams). An exception out of body ends the run with status 1 and
// "<tool>: error: <message>" on standard error; a UsageError adds a line pointing to
// "<tool> --help".
int RunCompanionTool(const std::string& tool, const std::function<int()>& body);

}  // namespace arraycnv

#endif
