#include "convert/staged_file.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text_io/process_mark.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

bool HasTemporaryFile(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().find(".tmp.") != std::string::npos) return true;
    return false;
}

TEST(StagedFileTest, FileTakesItsNameOnlyWhenCommitted) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    {
        StagedFile file(path);
        EXPECT_NE(file.writePath(), path);
        WriteFile(file.writePath(), "new\n");
        EXPECT_FALSE(std::filesystem::exists(path));
        file.commit();
    }
    EXPECT_EQ(ReadFile(path), "new\n");
    EXPECT_FALSE(HasTemporaryFile(dir));

    // Abandoned (a write failed): the earlier file stays whole, and so do its permissions
    // once a later file replaces it.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    {
        StagedFile file(path);
        WriteFile(file.writePath(), "cut");
    }
    EXPECT_EQ(ReadFile(path), "new\n");
    EXPECT_FALSE(HasTemporaryFile(dir));
    {
        StagedFile file(path);
        WriteFile(file.writePath(), "newer\n");
        file.commit();
    }
    EXPECT_EQ(ReadFile(path), "newer\n");
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A run killed while it wrote an output left its temporary behind: the next one that writes
// that output removes it, and keeps those it cannot tell are dead.
TEST(StagedFileTest, TemporariesOfKilledRunsAreRemoved) {
    TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) std::_Exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string host = HostName(), gone = std::to_string(child);
    const std::vector<std::string> stale = {"out.bed.tmp." + host + "-" + gone,
                                            "out.bed.tmp." + gone};  // as earlier builds named them
    const std::vector<std::string> kept = {
        "out.bed.tmp." + host + "-" + std::to_string(::getppid()),  // its writer still runs
        "out.bed.tmp.another-host-" + gone,                         // cannot be checked from here
        "other.bed.tmp." + host + "-" + gone};                      // another output's
    for (const std::string& name : stale) WriteFile(dir.file(name), "cut");
    for (const std::string& name : kept) WriteFile(dir.file(name), "x");
    StagedFile file(dir.file("out.bed"));
    EXPECT_EQ(file.writePath(), dir.file("out.bed.tmp." + ProcessMark()));
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
}

// A link is followed, so that it still leads to the new file; what is not a regular file is
// written in place (a rename would replace the device or FIFO).
TEST(StagedFileTest, LinksAreFollowedAndOtherFilesWrittenInPlace) {
    TempDir dir;
    WriteFile(dir.file("target.txt"), "old\n");
    std::filesystem::create_symlink(dir.file("target.txt"), dir.file("link.txt"));
    {
        StagedFile file(dir.file("link.txt"));
        WriteFile(file.writePath(), "new\n");
        file.commit();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(ReadFile(dir.file("target.txt")), "new\n");
    EXPECT_EQ(StagedFile("/dev/null").writePath(), "/dev/null");
    // Standard output may be a file opened for appending: it is written through, not replaced.
    EXPECT_EQ(StagedFile("/dev/stdout").writePath(), "/dev/stdout");
}

}  // namespace
}  // namespace arraycnv
