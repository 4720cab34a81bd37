/*
 * Turns one 64-bit seed into a reproducible sequence of draws. They all come from next, which
 * advances four shared words of state, and normal also holds back a spare value, so the order of
 * calls decides what each returns.
 */
#include "model/rng.h"

#include <cmath>

namespace arraycnv {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Rng::Rng(std::uint64_t seed) {
    std::uint64_t x = seed;
    // Successive splitmix outputs here are distinct, so the state cannot be all zero, which
    // xoshiro would never leave.
    for (auto& s : state_) s = SplitMix64(x);
}

Rng Rng::ForStream(std::uint64_t seed, std::uint64_t stream) {
    // Two splitmix rounds decorrelate neighbouring stream numbers before seeding.
    std::uint64_t x = seed ^ (stream * 0xd1342543de82ef95ULL);
    SplitMix64(x);
    return Rng(SplitMix64(x));
}

std::uint64_t Rng::next() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    // Taken before state_[1] changes below; the order of these updates fixes the sequence.
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

double Rng::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

std::uint64_t Rng::below(std::uint64_t n) {
    // Rejection keeps every value equally likely; the loop almost never repeats.
    const std::uint64_t limit = -n % n;
    for (;;) {
        const std::uint64_t x = next();
        const unsigned __int128 m = static_cast<unsigned __int128>(x) * n;
        // The high word is x scaled to [0, n). limit is 2^64 mod n: for n = 10 it is 6, so low
        // words 0 to 5 are redrawn.
        if (static_cast<std::uint64_t>(m) >= limit) return static_cast<std::uint64_t>(m >> 64);
    }
}

double Rng::normal() {
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    double u, v, s;
    // s must lie strictly between 0 and 1; at 0 the logarithm and the division below would break
    // down.
    do {
        u = 2.0 * uniform() - 1.0;
        v = 2.0 * uniform() - 1.0;
        s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    const double f = std::sqrt(-2.0 * std::log(s) / s);
    spare_ = v * f;
    hasSpare_ = true;
    return u * f;
}

// Divides one normal by the root mean square of dof further ones, so each call uses dof + 1
// normals.
double Rng::student_t(int dof) {
    const double z = normal();
    double chi2 = 0.0;
    for (int i = 0; i < dof; ++i) {
        const double g = normal();
        chi2 += g * g;
    }
    return z / std::sqrt(chi2 / dof);
}

}  // namespace arraycnv
