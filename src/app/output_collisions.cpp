#include "app/output_collisions.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// What makes two paths one file: "inode <device> <inode>" for an existing regular file, "path
// <normalised absolute path>" for a path that names nothing yet, nullopt for anything else
// (an empty path names no file).
std::optional<std::string> FileIdentity(const std::string& path) {
    if (path.empty()) return std::nullopt;
    struct stat status;
    if (::stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) return std::nullopt;
        return "inode " + std::to_string(status.st_dev) + " " + std::to_string(status.st_ino);
    }
    if (errno != ENOENT) return std::nullopt;  // unreadable: the file's own reader reports it
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::filesystem::path normal = std::filesystem::weakly_canonical(absolute, error);
    return "path " + (error ? absolute.lexically_normal() : normal).string();
}

std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

[[noreturn]] void ThrowCollision(const RoleFile& output, const RoleFile& other) {
    throw InputError(Capitalised(output.role) + " " + output.path + " is the same file as the " +
                     other.role + " " + other.path +
                     ": nothing was written; give each output a file of its own");
}

}  // namespace

void RefuseOutputCollisions(const std::vector<RoleFile>& outputs,
                            const std::vector<RoleFile>& inputs) {
    std::unordered_map<std::string, const RoleFile*> written;
    for (const RoleFile& output : outputs) {
        const std::optional<std::string> identity = FileIdentity(output.path);
        if (!identity) continue;
        const auto [earlier, isNew] = written.emplace(*identity, &output);
        if (!isNew) ThrowCollision(output, *earlier->second);
    }
    for (const RoleFile& input : inputs) {
        const std::optional<std::string> identity = FileIdentity(input.path);
        if (!identity) continue;
        const auto output = written.find(*identity);
        if (output != written.end()) ThrowCollision(*output->second, input);
    }
}

}  // namespace arraycnv
