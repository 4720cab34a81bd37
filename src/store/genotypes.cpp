/*
 * Converts between one-byte genotype codes and the three bit masks of a panel row, and counts
 * samples per code from those masks. resize and packRow both go through PackGenotypeCodes, which
 * only sets bits, so each hands it zeroed words. unpackRow turns set bits back into codes, so a
 * code above 2 comes back as kMissingGenotype.
 */
#include "store/genotypes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <vector>

namespace arraycnv {

void PackGenotypeCodes(const std::uint8_t* codes, int n, int words, std::uint64_t* masks) {
    int s = 0;
#if defined(__SSE2__)
    // Sixteen samples at a time: a byte comparison per code, its sign bits gathered.
    for (; s + 16 <= n; s += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + s));
        for (int code = 0; code < 3; ++code) {
            const __m128i same = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(code)));
            const auto bits = static_cast<std::uint64_t>(_mm_movemask_epi8(same));
            // s is a multiple of 16, so the shift is at most 48 and the sixteen bits never cross
            // into the next word.
            masks[code * words + s / 64] |= bits << (s % 64);
        }
    }
#endif
    for (; s < n; ++s) {
        // With 300 samples in 5 words, code 2 at sample 290 sets bit 34 of masks[14] (2 * 5 + 4).
        if (IsCalled(codes[s])) masks[codes[s] * words + s / 64] |= std::uint64_t{1} << (s % 64);
    }
}

// Cloned for processors with a population-count instruction, which baseline x86-64 lacks.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
void CountGenotypeCodes(const std::uint64_t* masks, int words, int count[3]) {
    for (int c = 0; c < 3; ++c) {
        int n = 0;
        for (int w = 0; w < words; ++w) n += __builtin_popcountll(masks[c * words + w]);
        count[c] = n;
    }
}

void GenotypeMatrix::resize(int rows, int samples, std::uint8_t code) {
    samples_ = samples;
    words_ = WordsFor(samples);
    masks_.resize(rows, 3 * words_);
    if (rows <= 0 || words_ == 0) return;
    std::vector<std::uint64_t> row(static_cast<std::size_t>(3 * words_), 0);
    const std::vector<std::uint8_t> codes(static_cast<std::size_t>(samples), code);
    PackGenotypeCodes(codes.data(), samples, words_, row.data());
    // Each row starts with the same codes, so one is packed and then copied over any earlier
    // contents.
    for (int i = 0; i < rows; ++i) std::copy(row.begin(), row.end(), masks_[i]);
}

void GenotypeMatrix::unpackRow(int i, std::uint8_t* codes) const {
    // Missing calls have no bit to find, so they are filled in before the loops visit the set
    // bits.
    std::fill(codes, codes + samples_, kMissingGenotype);
    const std::uint64_t* masks = masks_[i];
    for (int c = 0; c < 3; ++c)
        for (int w = 0; w < words_; ++w)
            for (std::uint64_t bits = masks[c * words_ + w]; bits != 0; bits &= bits - 1)
                codes[64 * w + __builtin_ctzll(bits)] = static_cast<std::uint8_t>(c);
}

void GenotypeMatrix::packRow(int i, const std::uint8_t* codes) {
    std::uint64_t* masks = masks_[i];
    std::fill(masks, masks + 3 * words_, 0);
    PackGenotypeCodes(codes, samples_, words_, masks);
}

}  // namespace arraycnv
