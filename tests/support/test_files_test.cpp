#include "support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace arraycnv::testing {
namespace {

// The real-data tests' skip reason is all ctest's log keeps of them: it must say where the
// data was looked for.
TEST(TrioDataSkip, ReasonNamesTheFolderTheTestsNeed) {
    TempDir dir;
    const std::string folder = dir.file("trio");
    EXPECT_NE(MissingTrioDataReason(folder).find("in " + folder + ","), std::string::npos)
        << MissingTrioDataReason(folder);
    std::filesystem::create_directory(folder);
    WriteFile(folder + "/example.pfb", "Name\tChr\tPosition\tPFB\n");
    EXPECT_EQ(MissingTrioDataReason(folder), "");
}

}  // namespace
}  // namespace arraycnv::testing
