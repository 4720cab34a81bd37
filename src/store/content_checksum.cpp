/*
 * Computes a fast 64-bit checksum of memory, and of a file by chaining blocks, each block's sum
 * seeding the next. It detects changed content and is no cryptographic hash.
 */
#include "store/content_checksum.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace arraycnv {

std::uint64_t Checksum(const unsigned char* data, std::size_t n, std::uint64_t seed) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t lane[4] = {seed ^ kMul ^ n, seed + 1, seed + 2, seed + 3};
    auto mix = [](std::uint64_t h, std::uint64_t w) {
        h = (h ^ (w * 0xC2B2AE3D27D4EB4Full)) * kMul;
        return (h << 31) | (h >> 33);
    };
    std::size_t i = 0;
    // Of 45 bytes, 32 go through the four lanes, 8 through the word loop and 5 through the byte
    // loop.
    for (; i + 32 <= n; i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, data + i + 8 * k, 8);
            lane[k] = mix(lane[k], w);
        }
    }
    std::uint64_t h = lane[0];
    for (int k = 1; k < 4; ++k) h = mix(h, lane[k]);
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = mix(h, w);
    }
    for (; i < n; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

std::optional<std::uint64_t> FileChecksum(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const auto block = std::make_unique<unsigned char[]>(kChecksumBlock);
    std::uint64_t sum = 0;
    std::size_t filled = 0;
    for (;;) {
        // Short reads are gathered until the block is full, because block boundaries affect the
        // sum and must not depend on how read splits the data.
        const ssize_t got = ::read(fd, block.get() + filled, kChecksumBlock - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
        // The last, partial block is hashed at end of file; an empty file hashes nothing and
        // returns 0.
        if (filled == kChecksumBlock || (got == 0 && filled > 0)) {
            sum = Checksum(block.get(), filled, sum);
            filled = 0;
        }
        if (got == 0) break;
    }
    ::close(fd);
    return sum;
}

}  // namespace arraycnv
