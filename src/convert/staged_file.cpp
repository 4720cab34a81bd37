#include "convert/staged_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "text_io/input_error.h"
#include "text_io/process_mark.h"

namespace arraycnv {
namespace {

constexpr const char* kTemporaryMark = ".tmp.";

// The regular file a symbolic link leads to, or "" when it leads elsewhere or nowhere.
std::string RegularTarget(const std::string& link) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(link.c_str(), nullptr),
                                                               &std::free);
    struct stat info;
    if (!resolved || ::stat(resolved.get(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
    return resolved.get();
}

// The temporaries ("<name>.tmp.<mark>") a folder held when this process first staged a file
// in it. One listing serves every file staged there afterwards: a split writes thousands of
// sample files into one folder, and listing it for each would take time quadratic in their
// number. A temporary that appears later is a live process's.
std::vector<std::string>& TemporariesOf(const std::string& folder) {
    static std::map<std::string, std::vector<std::string>> listed;
    const auto [at, added] = listed.try_emplace(folder);
    if (!added) return at->second;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string_view(entry->d_name).find(kTemporaryMark) != std::string_view::npos)
                at->second.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return at->second;
}

// Removes the temporaries of target that processes of this host left when they were killed
// while writing it ("<target>.tmp.<host>-<pid>", or ".tmp.<pid>" as earlier builds named them).
// Another host's, and one whose process still runs, are kept.
void RemoveStaleTemporaries(const std::string& target) {
    static std::mutex lock;
    const std::lock_guard<std::mutex> held(lock);
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) +
                               kTemporaryMark;
    static const std::string host = HostName();
    std::vector<std::string>& temporaries = TemporariesOf(folder);
    std::erase_if(temporaries, [&](const std::string& name) {
        if (!name.starts_with(prefix)) return false;
        const pid_t pid = MarkedProcess(std::string_view(name).substr(prefix.size()), host);
        if (pid <= 0 || pid == ::getpid() || !ProcessIsGone(pid)) return false;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
        return true;
    });
}

}  // namespace

bool IsSystemPath(const std::string& path) {
    return path.starts_with("/dev/") || path.starts_with("/proc/");
}

StagedFile::StagedFile(std::string path) : path_(std::move(path)), target_(path_) {
    struct stat info;
    if (IsSystemPath(path_)) {
        writePath_ = target_;
        return;
    }
    if (::lstat(path_.c_str(), &info) != 0) {
        staged_ = errno == ENOENT;
    } else if (S_ISREG(info.st_mode)) {
        staged_ = true;
        mode_ = info.st_mode & 07777;
    } else if (S_ISLNK(info.st_mode)) {
        const std::string target = RegularTarget(path_);
        if (!target.empty() && ::stat(target.c_str(), &info) == 0) {
            target_ = target;
            staged_ = true;
            mode_ = info.st_mode & 07777;
        }
    }
    if (staged_) RemoveStaleTemporaries(target_);
    writePath_ = staged_ ? target_ + kTemporaryMark + ProcessMark() : target_;
}

StagedFile::~StagedFile() {
    if (staged_ && !committed_) ::unlink(writePath_.c_str());
}

void StagedFile::commit() {
    if (!staged_ || committed_) return;
    const bool moded = mode_ == 0 || ::chmod(writePath_.c_str(), mode_) == 0;
    if (!moded || std::rename(writePath_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::unlink(writePath_.c_str());
        committed_ = true;
        throw InputError("Cannot write " + path_ + ": " + std::strerror(error));
    }
    committed_ = true;
}

}  // namespace arraycnv
