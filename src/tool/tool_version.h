#ifndef ARRAYCNV_TOOL_TOOL_VERSION_H
#define ARRAYCNV_TOOL_TOOL_VERSION_H

#include <string>

namespace arraycnv {

// The --version line of a tool: "<tool> <version>", with " (commit <hash>)" when it was built
// from a git checkout, and a line end.
std::string VersionText(const std::string& tool);

}  // namespace arraycnv

#endif
