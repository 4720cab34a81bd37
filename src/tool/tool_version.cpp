#include "tool/tool_version.h"

#include "build_commit.h"

namespace arraycnv {

std::string VersionText(const std::string& tool) {
    const std::string commit = ARRAYCNV_BUILD_COMMIT;
    return tool + " " + ARRAYCNV_VERSION + (commit.empty() ? "" : " (commit " + commit + ")") + "\n";
}

}  // namespace arraycnv
