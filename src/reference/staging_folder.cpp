/*
 * Builds a folder under a temporary name and puts it in place in one late step. The constructor
 * makes the missing parents and the staging folder, callers fill it, and commit() renames it or
 * moves its files into an existing target. The committed_ flag links commit() to the destructor,
 * which deletes the staging folder unless the flag is set.
 */
#include "reference/staging_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "store/input_error.h"

namespace arraycnv {

namespace fs = std::filesystem;

namespace {

// The folder a target names, without trailing separators, so that the staging folder is
// made beside it ("ref/" stages in "ref.partial-N", not inside "ref").
std::string WithoutTrailingSeparators(std::string target) {
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    return target;
}

}  // namespace

StagingFolder::StagingFolder(std::string target)
    : target_(WithoutTrailingSeparators(std::move(target))),
      path_(target_ + ".partial-" + std::to_string(static_cast<long long>(::getpid()))) {
    std::error_code ec;
    if (fs::exists(target_, ec) && !fs::is_directory(target_, ec))
        throw InputError("Output " + target_ + " exists and is not a folder");
    // Collects the missing ancestors from the inside out: for "a/b/c" with only "a" present, just
    // "a/b". The inner break ends the walk at a root, which is its own parent.
    for (fs::path parent = fs::path(target_).parent_path(); !parent.empty() && !fs::exists(parent, ec);
         parent = parent.parent_path()) {
        createdParents_.push_back(parent.string());
        if (parent == parent.parent_path()) break;
    }
    for (auto it = createdParents_.rbegin(); it != createdParents_.rend(); ++it) {
        // create_directory also returns false for a folder that already exists, for instance one
        // made since the walk above, so that case is accepted.
        if (!fs::create_directory(*it, ec) && !fs::is_directory(*it)) {
            const std::string reason = ec ? ec.message() : "a file of that name exists";
            // The destructor does not run when a constructor throws, so the cleanup is done here.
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
    // Innermost first, so that each folder has lost its child before its own turn; remove() fails
    // on a folder that is not empty, and that error is ignored.
    for (const std::string& parent : createdParents_) fs::remove(parent, ec);
    createdParents_.clear();
}

void StagingFolder::commit() {
    std::error_code ec;
    if (!fs::exists(target_, ec)) {
        fs::rename(path_, target_, ec);
        if (ec) throw InputError("Folder " + path_ + " could not be renamed to " + target_ +
                                 ": " + ec.message());
    } else {
        for (const fs::directory_entry& entry : fs::directory_iterator(path_)) {
            const fs::path destination = fs::path(target_) / entry.path().filename();
            fs::rename(entry.path(), destination, ec);
            if (ec) throw InputError("File " + entry.path().string() + " could not be moved to " +
                                     destination.string() + ": " + ec.message());
        }
        fs::remove(path_, ec);
        for (const std::string& name : stale_) {
            const fs::path stale = fs::path(target_) / name;
            // A stale file that was never there gives false without an error code, which is no
            // failure.
            if (!fs::remove(stale, ec) && ec)
                throw InputError("File " + stale.string() + " could not be removed: " + ec.message());
        }
    }
    // Reached only when every move succeeded; after a throw the destructor still deletes what is
    // left in the staging folder.
    committed_ = true;
}

}  // namespace arraycnv
