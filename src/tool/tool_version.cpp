/*
 * Builds the version line and the slow-build warning from macros fixed at compile time, and prints
 * the warning only for a terminal.
 */
#include "tool/tool_version.h"

#include <unistd.h>

#include <iostream>

#include "build_commit.h"

namespace arraycnv {

std::string VersionText(const std::string& tool) {
    // Held as a string so that an empty commit can be tested for and its bracket dropped.
    const std::string commit = ARRAYCNV_BUILD_COMMIT;
    return tool + " " + ARRAYCNV_VERSION + (commit.empty() ? "" : " (commit " + commit + ")") +
           "\n";
}

std::string BuildTypeWarning(const std::string& tool) {
    const std::string buildType = ARRAYCNV_BUILD_TYPE;
    if (buildType == "Release") return "";
    return tool + ": warning: this is a " + (buildType.empty() ? "default" : buildType) +
           " build, not a Release build: runs take several times longer (cmake "
           "-DCMAKE_BUILD_TYPE=Release)\n";
}

void WarnOfSlowBuild(const std::string& tool) {
    if (::isatty(STDERR_FILENO) == 1) std::cerr << BuildTypeWarning(tool) << std::flush;
}

}  // namespace arraycnv
