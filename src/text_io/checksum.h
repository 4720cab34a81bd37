#ifndef ARRAYCNV_TEXT_IO_CHECKSUM_H
#define ARRAYCNV_TEXT_IO_CHECKSUM_H

#include <cstddef>
#include <cstdint>

namespace arraycnv {

// 64-bit content checksum: four interleaved lanes of words mixed by multiply and rotate, so
// that hashing a large panel file runs at memory speed; not cryptographic, only meant to tell
// a changed or damaged file from the one a record was made of.
std::uint64_t Checksum(const unsigned char* data, std::size_t n, std::uint64_t seed = 0);

// Size in bytes and checksum of a file's content.
struct ContentDigest {
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
    bool operator==(const ContentDigest&) const = default;
};

// The same checksum over bytes that arrive in pieces (a file read block by block): fed the
// pieces of a text of `size` bytes in order, finish() returns Checksum(text, size, seed) for
// any way of cutting it. The size enters the first lane, so it must be known up front; fed
// any other number of bytes, the result is some other value.
class ChecksumStream {
public:
    explicit ChecksumStream(std::uint64_t size, std::uint64_t seed = 0);

    void add(const unsigned char* data, std::size_t n);
    std::uint64_t finish() const;

private:
    std::uint64_t lane_[4];
    unsigned char pending_[32];  // bytes of an unfinished 32-byte block
    std::size_t pendingSize_ = 0;
};

}  // namespace arraycnv

#endif
