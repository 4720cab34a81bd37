#ifndef ARRAYCNV_TEXT_IO_MAPPING_GUARD_H
#define ARRAYCNV_TEXT_IO_MAPPING_GUARD_H

#include <cstddef>
#include <string>

namespace arraycnv {

// A file mapped into memory whose reading must not end the run in a bare "Bus error": when
// another program cuts the file short while it is mapped, the next read of a page past its
// new end raises SIGBUS. From Guard to Release, such a fault within [data, data + size) ends
// the process with exit status 1 after the message "<what> <path> changed while in use; the
// run stopped." on standard error. Any other SIGBUS keeps its default effect. Up to a few
// mappings at a time are guarded; beyond that Guard returns false and the mapping is not.
bool GuardMapping(const void* data, std::size_t size, const std::string& what,
                  const std::string& path);
void ReleaseMapping(const void* data);

}  // namespace arraycnv

#endif
