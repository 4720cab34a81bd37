#include "builder/staging_folder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "support/test_files.h"

namespace arraycnv {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr int kFiles = 12;

// A build of folder target whose every file holds its build number.
void Build(const std::string& target, int build) {
    StagingFolder folder(target);
    for (int f = 0; f < kFiles; ++f)
        WriteFile(folder.file("f" + std::to_string(f)), std::to_string(build));
    folder.carryOver({});
    folder.commit();
}

// The build numbers a reader finds in the folder through one handle on it, as a careful
// reader opens a folder once; empty when a file could not be read (a folder being removed).
std::set<std::string> BuildsSeen(const std::string& target) {
    std::set<std::string> builds;
    const int dir = ::open(target.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0) return builds;
    for (int f = 0; f < kFiles; ++f) {
        const int fd = ::openat(dir, ("f" + std::to_string(f)).c_str(), O_RDONLY);
        char text[16];
        const ssize_t got = fd < 0 ? -1 : ::read(fd, text, sizeof text);
        if (fd >= 0) ::close(fd);
        if (got <= 0) {
            builds.clear();
            break;
        }
        builds.insert(std::string(text, static_cast<std::size_t>(got)));
    }
    ::close(dir);
    return builds;
}

// Rebuilding a folder while a reader reads it: moving the files in one by one hands the
// reader a folder of two builds; the whole-folder swap never does.
TEST(StagingFolder, AReaderNeverSeesAFolderThatMixesTwoBuilds) {
    TempDir dir;
    const std::string target = dir.file("ref");
    Build(target, 0);
    std::atomic<bool> done{false};
    int whole = 0, mixed = 0;
    std::thread reader([&] {
        while (!done) {
            const std::set<std::string> builds = BuildsSeen(target);
            whole += !builds.empty();
            mixed += builds.size() > 1;
        }
    });
    for (int build = 1; build <= 300; ++build) Build(target, build);
    done = true;
    reader.join();
    EXPECT_EQ(mixed, 0) << "of " << whole << " complete reads";
    EXPECT_GT(whole, 0);
    EXPECT_EQ(ReadFile(target + "/f0"), "300");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(StagingFolder, ARebuildKeepsTheFilesItDoesNotWrite) {
    TempDir dir;
    const std::string target = dir.file("ref");
    Build(target, 1);
    WriteFile(target + "/notes.txt", "mine");
    fs::create_directory(target + "/sub");
    WriteFile(target + "/sub/inner.txt", "inner");
    WriteFile(target + "/skipped.txt", "old");
    {
        StagingFolder folder(target);
        WriteFile(folder.file("f0"), "2");
        std::vector<std::string> carried = folder.carryOver({"skipped.txt"});
        std::sort(carried.begin(), carried.end());
        EXPECT_EQ(carried.size(), static_cast<std::size_t>(kFiles - 1 + 2));
        EXPECT_TRUE(std::binary_search(carried.begin(), carried.end(), "notes.txt"));
        EXPECT_FALSE(std::binary_search(carried.begin(), carried.end(), "f0"));
        folder.commit();
    }
    EXPECT_EQ(ReadFile(target + "/f0"), "2");
    EXPECT_EQ(ReadFile(target + "/f1"), "1");
    EXPECT_EQ(ReadFile(target + "/notes.txt"), "mine");
    EXPECT_EQ(ReadFile(target + "/sub/inner.txt"), "inner");
    EXPECT_FALSE(fs::exists(target + "/skipped.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A process id that no process has: a child's that has exited and been reaped.
pid_t GonePid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Builds killed before their commit leave staging folders; the next build removes those whose
// process is gone on this host, and nothing else.
TEST(StagingFolder, RemovesTheLeftoversOfKilledBuilds) {
    TempDir dir;
    std::string host;
    {
        const StagingFolder probe(dir.file("probe"));
        host = probe.path().substr(dir.file("probe.partial-").size());
        host.resize(host.rfind('-'));
    }
    const std::string gone = std::to_string(GonePid());
    const std::string stem = dir.file("ref.partial-");
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {stem + gone, true},  // a build that did not record its host
        {stem + host + "-" + gone, true},
        {stem + host + "-" + gone + ".old", true},  // the old folder, once the new one is in
        {stem + host + "-1", false},                // a build still running
        {stem + "elsewhere-" + gone, false},        // another host's, on a shared disk
        {dir.file("ref2.partial-") + gone, false},  // another target's
        {stem + "notes", false},
    };
    fs::create_directory(dir.file("ref"));
    for (const auto& c : cases) {
        fs::create_directory(c.name);
        WriteFile(c.name + "/f0", "partial");
    }
    const StagingFolder folder(dir.file("ref"));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;
    EXPECT_EQ(folder.removedLeftovers().size(), 3u);

    // Killed between moving the old folder aside and the new one in: the old one comes back.
    TempDir other;
    const std::string aside = other.file("ref.partial-") + host + "-" + gone + ".old";
    fs::create_directory(aside);
    WriteFile(aside + "/f0", "old build");
    const StagingFolder again(other.file("ref"));
    EXPECT_EQ(ReadFile(other.file("ref/f0")), "old build");
    EXPECT_FALSE(fs::exists(aside));
}

}  // namespace
}  // namespace arraycnv
