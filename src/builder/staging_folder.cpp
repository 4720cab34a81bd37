#include "builder/staging_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "text_io/input_error.h"
#include "text_io/process_mark.h"

namespace arraycnv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStagingInfix = ".partial-";
constexpr const char* kAsideSuffix = ".old";

// The folder a target names, without trailing separators, so that the staging folder is
// made beside it ("ref/" stages in "ref.partial-...", not inside "ref"). A symbolic link to
// a folder stands for the folder it points to, which is the one rebuilt.
std::string ResolvedTarget(std::string target) {
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        const fs::path real = fs::canonical(target, ec);
        if (!ec) return real.string();
    }
    return target;
}

// A staging folder name's process, when it names one of this host ("<host>-<pid>", or the
// "<pid>" of builds that did not record their host); 0 otherwise. aside tells whether it is
// the old folder a build had moved aside.
pid_t StagingProcess(std::string rest, const std::string& host, bool& aside) {
    aside = rest.ends_with(kAsideSuffix);
    if (aside) rest.resize(rest.size() - std::strlen(kAsideSuffix));
    return MarkedProcess(rest, host);
}

}  // namespace

StagingFolder::StagingFolder(std::string target)
    : target_(ResolvedTarget(std::move(target))), path_(target_ + kStagingInfix + ProcessMark()) {
    std::error_code ec;
    if (fs::exists(target_, ec) && !fs::is_directory(target_, ec))
        throw InputError("Output " + target_ + " exists and is not a folder");

    // Builds killed before their commit leave their staging folder (and, where the file system
    // cannot exchange two folders, maybe the old folder moved aside): a finished run of ours
    // never does, so one whose process is gone is a leftover.
    const fs::path targetPath(target_);
    const fs::path parent = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
    const std::string prefix = targetPath.filename().string() + kStagingInfix;
    const std::string host = HostName();
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        bool aside = false;
        const pid_t pid = StagingProcess(name.substr(prefix.size()), host, aside);
        if (pid <= 0 || pid == ::getpid() || !ProcessIsGone(pid)) continue;
        std::error_code ignored;
        if (aside && !fs::exists(target_, ignored)) {
            // Killed between moving the old folder aside and moving the new one in.
            fs::rename(entry.path(), target_, ignored);
            if (!ignored)
                removedLeftovers_.push_back(entry.path().string() + " (put back as " + target_ +
                                            ", the folder a stopped build was replacing)");
            continue;
        }
        if (fs::remove_all(entry.path(), ignored) != static_cast<std::uintmax_t>(-1) && !ignored)
            removedLeftovers_.push_back(entry.path().string() + " (left by a stopped build)");
    }

    for (fs::path p = targetPath.parent_path(); !p.empty() && !fs::exists(p, ec);
         p = p.parent_path()) {
        createdParents_.push_back(p.string());
        if (p == p.parent_path()) break;
    }
    for (auto it = createdParents_.rbegin(); it != createdParents_.rend(); ++it) {
        if (!fs::create_directory(*it, ec) && !fs::is_directory(*it)) {
            const std::string reason = ec ? ec.message() : "a file of that name exists";
            RemoveCreatedParents();
            throw InputError("Folder " + *it + " could not be created: " + reason);
        }
    }
    fs::remove_all(path_, ec);
    if (!fs::create_directory(path_, ec)) {
        const std::string reason = ec.message();
        RemoveCreatedParents();
        throw InputError("Folder " + path_ + " could not be created: " + reason);
    }
}

StagingFolder::~StagingFolder() {
    if (committed_) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    RemoveCreatedParents();
}

void StagingFolder::RemoveCreatedParents() {
    // Only folders this build created, and only while empty: anything else put there stays.
    std::error_code ec;
    for (const std::string& parent : createdParents_) fs::remove(parent, ec);
    createdParents_.clear();
}

std::vector<std::string> StagingFolder::carryOver(const std::vector<std::string>& skipped) {
    std::vector<std::string> carried;
    std::error_code ec;
    if (!fs::is_directory(target_, ec)) return carried;
    constexpr auto kCopy = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    fs::directory_iterator entries(target_, ec);
    if (ec) throw InputError("Folder " + target_ + " could not be read: " + ec.message());
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const fs::path to = fs::path(path_) / name;
        if (std::find(skipped.begin(), skipped.end(), name) != skipped.end()) continue;
        if (fs::exists(fs::symlink_status(to, ec))) continue;  // this build wrote its own
        // Files written into the target after this point (a caller's cache image) are lost
        // with the old folder; they are only ever a speed-up.
        fs::copy(entry.path(), to, kCopy | fs::copy_options::create_hard_links, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove_all(to, ignored);
            fs::copy(entry.path(), to, kCopy, ec);
        }
        if (ec)
            throw InputError(
                "File " + entry.path().string() +
                " of the existing folder could not be kept in the new one: " + ec.message());
        carried.push_back(name);
    }
    return carried;
}

void StagingFolder::commit() {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target_, ec))) {
        fs::rename(path_, target_, ec);
        if (ec)
            throw InputError("Folder " + path_ + " could not be renamed to " + target_ + ": " +
                             ec.message());
        committed_ = true;
        return;
    }
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
        committed_ = true;
        fs::remove_all(path_, ec);  // now the old folder; a later build removes what stays
        return;
    }
    // A file system that cannot exchange two names: the old folder goes aside first.
    const std::string aside = path_ + kAsideSuffix;
    fs::rename(target_, aside, ec);
    if (ec)
        throw InputError("Folder " + target_ + " could not be renamed to " + aside + ": " +
                         ec.message());
    fs::rename(path_, target_, ec);
    if (ec) {
        std::error_code ignored;
        fs::rename(aside, target_, ignored);
        throw InputError("Folder " + path_ + " could not be renamed to " + target_ + ": " +
                         ec.message());
    }
    committed_ = true;
    fs::remove_all(aside, ec);
}

}  // namespace arraycnv
