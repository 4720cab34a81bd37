#include "text_io/checksum.h"

#include <algorithm>
#include <cstring>

namespace arraycnv {
namespace {

constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;

inline std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
    h = (h ^ (w * 0xC2B2AE3D27D4EB4Full)) * kMul;
    return (h << 31) | (h >> 33);
}

inline std::uint64_t Word(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Feeds whole 32-byte blocks of data to the lanes; returns the bytes used. The lanes are held
// in locals meanwhile: the bytes read may alias anything, which would otherwise make every
// step store and reload them.
std::size_t AddBlocks(std::uint64_t (&lane)[4], const unsigned char* data, std::size_t n) {
    std::uint64_t a = lane[0], b = lane[1], c = lane[2], d = lane[3];
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        a = Mix(a, Word(data + i));
        b = Mix(b, Word(data + i + 8));
        c = Mix(c, Word(data + i + 16));
        d = Mix(d, Word(data + i + 24));
    }
    lane[0] = a, lane[1] = b, lane[2] = c, lane[3] = d;
    return i;
}

// Joins the lanes and hashes the tail of fewer than 32 bytes.
std::uint64_t Finish(const std::uint64_t (&lane)[4], const unsigned char* tail, std::size_t n) {
    std::uint64_t h = lane[0];
    for (int k = 1; k < 4; ++k) h = Mix(h, lane[k]);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) h = Mix(h, Word(tail + i));
    for (; i < n; ++i) h = (h ^ tail[i]) * 0x100000001B3ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

}  // namespace

std::uint64_t Checksum(const unsigned char* data, std::size_t n, std::uint64_t seed) {
    std::uint64_t lane[4] = {seed ^ kMul ^ n, seed + 1, seed + 2, seed + 3};
    const std::size_t used = AddBlocks(lane, data, n);
    return Finish(lane, data + used, n - used);
}

ChecksumStream::ChecksumStream(std::uint64_t size, std::uint64_t seed)
    : lane_{seed ^ kMul ^ size, seed + 1, seed + 2, seed + 3} {}

void ChecksumStream::add(const unsigned char* data, std::size_t n) {
    if (n == 0) return;
    if (pendingSize_ > 0) {
        const std::size_t take = std::min(n, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, data, take);
        pendingSize_ += take;
        data += take;
        n -= take;
        if (pendingSize_ < sizeof pending_) return;
        AddBlocks(lane_, pending_, sizeof pending_);
        pendingSize_ = 0;
    }
    const std::size_t used = AddBlocks(lane_, data, n);
    pendingSize_ = n - used;
    if (pendingSize_ > 0) std::memcpy(pending_, data + used, pendingSize_);
}

std::uint64_t ChecksumStream::finish() const { return Finish(lane_, pending_, pendingSize_); }

}  // namespace arraycnv
