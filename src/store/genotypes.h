#ifndef ARRAYCNV_STORE_GENOTYPES_H
#define ARRAYCNV_STORE_GENOTYPES_H

#include <cstdint>
#include <vector>

#include "containers/matrix.h"

namespace arraycnv {

// Number of training samples in a genotype panel row.
inline constexpr int kPanelSize = 300;

// Genotype codes: 0, 1, 2 copies of the B allele; every other code read from a file is the
// same missing call, kMissingGenotype.
inline constexpr std::uint8_t kMissingGenotype = 3;

inline bool IsCalled(std::uint8_t code) { return code <= 2; }

// Sets, for each called code of codes[0..n), bit s % 64 of word s / 64 of the code's mask:
// masks holds three masks (codes 0, 1, 2) of `words` words each, all 0 beforehand.
void PackGenotypeCodes(const std::uint8_t* codes, int n, int words, std::uint64_t* masks);

// How many of a row's samples carry each code: count[c] set bits in the c-th of three masks
// of `words` words.
void CountGenotypeCodes(const std::uint64_t* masks, int words, int count[3]);

// Genotype panel of one chromosome: row i is marker index i, one column per training sample.
// A row is kept as three bit masks, one per called code (0, 1, 2), of words() 64-bit words
// each, bit s standing for sample s; a missing call has no bit, and bits past the last sample
// are 0. Counting genotype pairs is then a few population counts, and the panel takes 120
// bytes per marker instead of 300. The words own their storage, or (made by View) lie in a
// mapped reference image. Element access gives a code; tests and readers may set one.
class GenotypeMatrix {
public:
    GenotypeMatrix() = default;
    // rows x samples, every code `code`.
    GenotypeMatrix(int rows, int samples, std::uint8_t code = kMissingGenotype) {
        resize(rows, samples, code);
    }
    // Read-only panel of rows x samples over rows x RowWords(samples) words at data.
    static GenotypeMatrix View(const std::uint64_t* data, int rows, int samples) {
        GenotypeMatrix panel;
        panel.samples_ = samples;
        panel.words_ = WordsFor(samples);
        panel.masks_ = Matrix<std::uint64_t>::View(data, rows, 3 * panel.words_);
        return panel;
    }

    static int WordsFor(int samples) { return (samples + 63) / 64; }
    static int RowWords(int samples) { return 3 * WordsFor(samples); }

    void resize(int rows, int samples, std::uint8_t code = kMissingGenotype);

    int num_rows() const { return masks_.num_rows(); }
    int num_cols() const { return samples_; }
    int words() const { return words_; }

    // The three masks of row i: code c's words at row(i) + c * words().
    const std::uint64_t* row(int i) const { return masks_[i]; }
    std::uint64_t* row(int i) { return masks_[i]; }
    const std::uint64_t* data() const { return masks_.data(); }

    std::uint8_t code(int i, int s) const {
        const std::uint64_t* masks = masks_[i];
        const int w = s / 64;
        const std::uint64_t bit = std::uint64_t{1} << (s % 64);
        for (int c = 0; c < 3; ++c)
            if (masks[c * words_ + w] & bit) return static_cast<std::uint8_t>(c);
        return kMissingGenotype;
    }
    void set(int i, int s, std::uint8_t code) {
        std::uint64_t* masks = masks_[i];
        const int w = s / 64;
        const std::uint64_t bit = std::uint64_t{1} << (s % 64);
        for (int c = 0; c < 3; ++c) masks[c * words_ + w] &= ~bit;
        if (IsCalled(code)) masks[code * words_ + w] |= bit;
    }
    // Row i's codes into codes[0..num_cols()), and back from them.
    void unpackRow(int i, std::uint8_t* codes) const;
    void packRow(int i, const std::uint8_t* codes);

    // Element access as on a matrix of codes: panel[i][s] reads, and may be assigned to.
    class Code {
    public:
        Code(GenotypeMatrix& panel, int i, int s) : panel_(panel), i_(i), s_(s) {}
        operator std::uint8_t() const { return panel_.code(i_, s_); }
        Code& operator=(int code) {
            panel_.set(i_, s_, static_cast<std::uint8_t>(code));
            return *this;
        }
        Code& operator=(const Code& other) { return *this = static_cast<int>(std::uint8_t(other)); }
        Code& operator+=(int n) { return *this = static_cast<int>(std::uint8_t(*this)) + n; }

    private:
        GenotypeMatrix& panel_;
        int i_, s_;
    };
    class Row {
    public:
        Row(GenotypeMatrix& panel, int i) : panel_(panel), i_(i) {}
        Code operator[](int s) const { return Code(panel_, i_, s); }

    private:
        GenotypeMatrix& panel_;
        int i_;
    };
    class ConstRow {
    public:
        ConstRow(const GenotypeMatrix& panel, int i) : panel_(panel), i_(i) {}
        std::uint8_t operator[](int s) const { return panel_.code(i_, s); }

    private:
        const GenotypeMatrix& panel_;
        int i_;
    };
    Row operator[](int i) { return Row(*this, i); }
    ConstRow operator[](int i) const { return ConstRow(*this, i); }

private:
    Matrix<std::uint64_t> masks_;
    int samples_ = 0;
    int words_ = 0;
};

// One panel per chromosome number (slot 0 unused): row i is marker index i, kPanelSize columns.
using ChromosomeGenotypes = std::vector<GenotypeMatrix>;

}  // namespace arraycnv

#endif
