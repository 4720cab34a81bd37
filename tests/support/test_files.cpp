/*
 * Supplies tests with temporary directories, whole-file reads and writes, field splitting and
 * shell runs. A command's output goes to files in a directory of its own, is read back into the
 * result, and vanishes with that directory on return; the tool lookup is one such run judged by
 * its exit status.
 */
#include "support/test_files.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace arraycnv::testing {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "arraycnv-test-XXXXXX").string();
    // mkdtemp overwrites the X's in this buffer, so afterwards pattern holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken away the owner's rights on the directory, which would block its
    // removal.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as an empty string, which is what RunCommand gets when cd
// fails and the capture files are not made.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string MissingTrioDataReason(const std::string& folder) {
    if (std::filesystem::is_regular_file(folder + "/example.pfb")) return "";
    return "needs the real trio data (example.pfb and the three sample exports) in " + folder +
           ", which is not there; configure with -DARRAYCNV_SHARED_DATA=DIR for a DIR that "
           "holds trio/";
}

std::vector<std::string> TabFields(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> fields;
    // Empty fields count: "a\t\tb" gives three fields, and an empty line gives one empty field.
    for (std::size_t at; (at = line.find('\t')) != std::string_view::npos;
         line.remove_prefix(at + 1))
        fields.emplace_back(line.substr(0, at));
    fields.emplace_back(line);
    return fields;
}

CommandResult RunCommand(const std::string& command, const std::string& dir) {
    TempDir capture;
    const std::string out = capture.file("out"), err = capture.file("err");
    // The parentheses send the output of a whole command list to the capture files, and && skips
    // the command if cd fails.
    const std::string full = "cd '" + dir + "' && ( " + command + " ) >'" + out + "' 2>'" + err +
                             "'";
    const int raw = std::system(full.c_str());
    CommandResult result;
    if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

bool Installed(const std::string& tool) {
    const TempDir dir;
    return RunCommand("command -v " + tool, dir.path()).status == 0;
}

std::string MaskTimes(const std::string& text) {
    return std::regex_replace(text, std::regex("Time: [0-9]+"), "Time: T");
}

}  // namespace arraycnv::testing
