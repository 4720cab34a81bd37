#ifndef ARRAYCNV_STORE_CONTENT_CHECKSUM_H
#define ARRAYCNV_STORE_CONTENT_CHECKSUM_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace arraycnv {

// 64-bit content checksum: four interleaved lanes of words mixed by multiply and rotate, so
// that hashing a large panel file runs at memory speed; not cryptographic, only meant to tell
// a changed or damaged file from the one an image was made of. Longer contents are hashed in
// pieces, each piece's checksum the seed of the next.
std::uint64_t Checksum(const unsigned char* data, std::size_t n, std::uint64_t seed = 0);

// Block size of the pieces FileChecksum hashes.
inline constexpr std::size_t kChecksumBlock = std::size_t{1} << 20;

// Checksum of a whole file, read (not mapped: a file cut short meanwhile must not stop the
// run) in pieces of kChecksumBlock bytes; empty when it cannot be read.
std::optional<std::uint64_t> FileChecksum(const std::string& path);

}  // namespace arraycnv

#endif
