#ifndef ARRAYCNV_TOOL_TOOL_VERSION_H
#define ARRAYCNV_TOOL_TOOL_VERSION_H

#include <string>

namespace arraycnv {

// The --version line of a tool: "<tool> <version>", with " (commit <hash>)" when it was built
// from a git checkout, and a line end.
std::string VersionText(const std::string& tool);

// "<tool>: warning: ..." and a line end when this binary was not built as a Release build
// (a Debug or sanitizer build runs several times slower); empty for a Release build.
std::string BuildTypeWarning(const std::string& tool);

// Writes BuildTypeWarning to standard error when standard error is a terminal: a person
// starting a slow build by hand is told, while the logs and captured messages that scripts and
// tests compare stay those of every build.
void WarnOfSlowBuild(const std::string& tool);

}  // namespace arraycnv

#endif
