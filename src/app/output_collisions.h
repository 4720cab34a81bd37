#ifndef ARRAYCNV_APP_OUTPUT_COLLISIONS_H
#define ARRAYCNV_APP_OUTPUT_COLLISIONS_H

#include <string>
#include <vector>

namespace arraycnv {

// A file a run reads or writes, with the role the messages give it ("QC table (--qc)").
struct RoleFile {
    std::string role;
    std::string path;
};

// Throws InputError, naming both roles and the paths, when an output is the same file as an
// earlier output or as any input. Files that exist are the same when they share device and
// inode, so that a link or another spelling of the path is caught; a file that does not exist
// yet is compared by its normalised absolute path. Something other than a regular file that
// exists (/dev/null, a terminal, a pipe) is never a collision: writing there twice is meant;
// nor is an empty path.
void RefuseOutputCollisions(const std::vector<RoleFile>& outputs,
                            const std::vector<RoleFile>& inputs);

}  // namespace arraycnv

#endif
