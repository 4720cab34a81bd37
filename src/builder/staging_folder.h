#ifndef ARRAYCNV_BUILDER_STAGING_FOLDER_H
#define ARRAYCNV_BUILDER_STAGING_FOLDER_H

#include <string>
#include <vector>

namespace arraycnv {

// A folder that is filled under a temporary name beside its target and put in its place only
// by commit(), in one rename, so that an interrupted build never leaves a folder that looks
// complete and a reader never sees a folder that mixes two builds. Without a commit the
// temporary folder is removed on destruction, and so are the missing parent folders the
// constructor created for it.
class StagingFolder {
public:
    // Removes the staging folders of the same target that earlier builds on this host left
    // when they were killed (their process is gone), creates the target's missing parent
    // folders and "<target>.partial-<host>-<pid>". Throws InputError when target exists but is
    // not a folder, or a folder cannot be created.
    explicit StagingFolder(std::string target);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // The leftovers of killed builds that the constructor removed.
    const std::vector<std::string>& removedLeftovers() const { return removedLeftovers_; }

    // Gives the staging folder every entry of the existing target that it does not hold yet,
    // except those named in `skipped` (files the build still writes), as hard links (copies
    // where links cannot be made), so that the swap keeps them. Returns their names. Throws
    // InputError when one cannot be linked or copied.
    std::vector<std::string> carryOver(const std::vector<std::string>& skipped);

    // Puts the staging folder in the target's place: renames it when the target does not
    // exist, else exchanges the two in one rename and removes the old folder. Where the file
    // system cannot exchange, the old folder is first renamed aside (a reader then finds no
    // folder for a moment, never a mixed one). Throws InputError when a rename fails.
    void commit();

private:
    void RemoveCreatedParents();

    std::string target_;
    std::string path_;
    std::vector<std::string> createdParents_;  // innermost first
    std::vector<std::string> removedLeftovers_;
    bool committed_ = false;
};

}  // namespace arraycnv

#endif
