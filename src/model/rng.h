#ifndef ARRAYCNV_MODEL_RNG_H
#define ARRAYCNV_MODEL_RNG_H

#include <cstdint>

namespace arraycnv {

// Pseudo-random numbers that are the same on every platform and standard library:
// xoshiro256** seeded through splitmix64, with its own uniform, normal and Student t draws.
class Rng {
public:
    // A generator whose whole sequence is fixed by seed.
    explicit Rng(std::uint64_t seed);

    // An independent generator for numbered sub-task `stream` of the run seeded with seed,
    // so work split over threads draws the same numbers whatever the thread count.
    static Rng ForStream(std::uint64_t seed, std::uint64_t stream);

    // Next raw 64-bit output.
    std::uint64_t next();
    // Uniform on [0, 1), 53 random bits.
    double uniform();
    // Uniform integer in [0, n); n must be positive.
    std::uint64_t below(std::uint64_t n);
    // Standard normal deviate (Marsaglia's polar method; the second value is kept).
    double normal();
    // Student t deviate with dof degrees of freedom (dof >= 1), unscaled: variance
    // dof / (dof - 2) for dof > 2.
    double student_t(int dof);

private:
    std::uint64_t state_[4];
    double spare_ = 0.0;
    bool hasSpare_ = false;
};

}  // namespace arraycnv

#endif
