#ifndef ARRAYCNV_REFERENCE_STAGING_FOLDER_H
#define ARRAYCNV_REFERENCE_STAGING_FOLDER_H

#include <string>
#include <vector>

namespace arraycnv {

// A folder that is filled under a temporary name beside its target and moved into place only
// by commit(), so an interrupted build never leaves a folder that looks complete. Without a
// commit the temporary folder is removed on destruction, and so are the missing parent
// folders the constructor created for it.
class StagingFolder {
public:
    // Creates the target's missing parent folders and "<target>.partial-<pid>". Throws
    // InputError when target exists but is not a folder, or a folder cannot be created.
    explicit StagingFolder(std::string target);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Names a file of an existing target that this build makes stale without writing it
    // (a GC model beside a marker map that is replaced): commit() removes it.
    void removeOnCommit(const std::string& name) { stale_.push_back(name); }

    // Moves the files into place: the whole folder when target does not exist, else file by
    // file into the existing target (replacing files of the same name, removing those named
    // by removeOnCommit, keeping the others). Throws InputError when a move or removal fails.
    void commit();

private:
    void RemoveCreatedParents();

    std::string target_;
    std::string path_;
    std::vector<std::string> createdParents_;  // innermost first
    std::vector<std::string> stale_;
    bool committed_ = false;
};

}  // namespace arraycnv

#endif
