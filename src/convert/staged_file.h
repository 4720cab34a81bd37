#ifndef ARRAYCNV_CONVERT_STAGED_FILE_H
#define ARRAYCNV_CONVERT_STAGED_FILE_H

#include <string>

namespace arraycnv {

// A path under /dev or /proc. /dev/stdout and /dev/fd/N lead through /proc to whatever the
// descriptor is open on, perhaps a file the shell opened for appending: replacing that file
// would lose what it held, so such a path is written in place, and nothing is put beside it.
bool IsSystemPath(const std::string& path);

// An output file written under a temporary name beside it ("<path>.tmp.<host>-<pid>") and
// renamed over path only once it is whole, so that a write that fails (a full disk, a file
// size limit) leaves no cut file and keeps an earlier file of that name; the temporaries of
// path that killed processes of this host left are removed first. A path that names
// something other than a regular file (a FIFO), or lies under /dev or /proc (/dev/null,
// /dev/stdout), is written in place; a symbolic link to a regular file is followed, and its
// target replaced.
class StagedFile {
public:
    explicit StagedFile(std::string path);
    // Removes the temporary file unless committed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // The name to write to until commit().
    const std::string& writePath() const { return writePath_; }
    // The name the file is given.
    const std::string& path() const { return path_; }

    // Gives the written file its name (and the mode of the file it replaces). Throws
    // InputError naming path when that fails; the temporary file is then removed.
    void commit();

private:
    std::string path_;
    std::string target_;     // path, or the regular file a symbolic link at path points to
    std::string writePath_;  // a temporary name, or target_ when written in place
    bool staged_ = false;
    bool committed_ = false;
    unsigned mode_ = 0;  // permission bits of the file replaced; 0 when there was none
};

}  // namespace arraycnv

#endif
