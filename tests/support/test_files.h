#ifndef ARRAYCNV_TESTS_SUPPORT_TEST_FILES_H
#define ARRAYCNV_TESTS_SUPPORT_TEST_FILES_H

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace arraycnv::testing {

// A fresh directory under the system's temporary folder, removed with its contents on
// destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);

// The tab-separated fields of one line (a trailing '\r' dropped), empty ones kept.
std::vector<std::string> TabFields(std::string_view line);

// A file called name in a fresh TempDir, for feeding one reader text after text.
class TempFile {
public:
    explicit TempFile(const std::string& name) : path_(dir_.file(name)) {}
    const std::string& path() const { return path_; }
    // Replaces the file's contents with text and returns its path.
    const std::string& write(const std::string& text) const {
        WriteFile(path_, text);
        return path_;
    }

private:
    TempDir dir_;
    std::string path_;
};

// Result of running a shell command with its standard output and error captured.
struct CommandResult {
    int status = -1;  // exit status, or -1 when the command did not exit normally
    std::string out;
    std::string err;
};

// Runs command through /bin/sh in directory dir.
CommandResult RunCommand(const std::string& command, const std::string& dir);

// A run's standard error with the seconds of its "Time: N" reports masked, so that two runs'
// messages compare equal.
std::string MaskTimes(const std::string& text);

// True when the shell finds tool on the PATH.
bool Installed(const std::string& tool);

// The real trio data (a map and three sample exports) lives outside the source tree, in
// this folder (the build setting ARRAYCNV_SHARED_DATA names its parent).
inline constexpr const char* kTrioDataFolder = ARRAYCNV_SHARED_DATA "/trio";

// Why a test that reads the trio data in folder skips, naming the folder it needs; "" when
// the data is there.
std::string MissingTrioDataReason(const std::string& folder = kTrioDataFolder);

// A checkout without the trio data skips the tests that read it instead of failing them.
#define ARRAYCNV_SKIP_WITHOUT_TRIO_DATA()                                                 \
    do {                                                                                  \
        const std::string missingTrioData = ::arraycnv::testing::MissingTrioDataReason(); \
        if (!missingTrioData.empty()) GTEST_SKIP() << missingTrioData;                    \
    } while (false)

}  // namespace arraycnv::testing

#endif
