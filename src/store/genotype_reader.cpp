#include <bit>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>

#include "store/input_error.h"
#include "store/intensity.h"
#include "store/marker_lookup.h"
#include "store/text_scanner.h"

namespace arraycnv {
namespace {

bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

std::uint8_t GenotypeCode(std::int64_t value) {
    return value >= 0 && value <= 2 ? static_cast<std::uint8_t>(value) : kMissingGenotype;
}

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Words8 = std::uint16_t __attribute__((vector_size(16)));
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Halves2 = std::uint64_t __attribute__((vector_size(16)));

// Reads eight codes at once where p holds "d d d d d d d d " (digit, space, eight times) and
// writes them to out; false, writing nothing, for any other text. A full-size panel holds 168
// million codes, nearly all in this form, so they are read sixteen bytes at a time.
bool EightSingleDigitCodes(const char* p, std::uint8_t* out) {
    if constexpr (std::endian::native != std::endian::little) return false;
    Bytes16 text;
    std::memcpy(&text, p, sizeof text);
    // '0'..'9' xor '0' is 0..9 and ' ' xor ' ' is 0; every other byte gives more.
    const Bytes16 pattern = {'0', ' ', '0', ' ', '0', ' ', '0', ' ',
                             '0', ' ', '0', ' ', '0', ' ', '0', ' '};
    const Bytes16 largest = {9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0, 9, 0};
    const Bytes16 value = text ^ pattern;
    const Halves2 wrong = reinterpret_cast<Halves2>(value > largest);
    if ((wrong[0] | wrong[1]) != 0) return false;
    // Each 16-bit word now holds one digit (its space byte is 0).
    const Words8 digit = reinterpret_cast<Words8>(value);
    const Words8 missing = {kMissingGenotype, kMissingGenotype, kMissingGenotype, kMissingGenotype,
                            kMissingGenotype, kMissingGenotype, kMissingGenotype, kMissingGenotype};
    const Words8 code = digit <= 2 ? digit : missing;
    const Bytes8 packed = __builtin_convertvector(code, Bytes8);
    std::memcpy(out, &packed, sizeof packed);
    return true;
}

// Stores the integers of text (a line after its marker name) into row, the k-th in column k,
// until a place where no integer can be read. A token of digits followed by other characters
// gives its leading integer and ends the line; values past the row's end are ignored.
void StoreGenotypes(std::string_view text, std::uint8_t* row) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (int k = 0; k < kPanelSize;) {
        while (p != end && IsSpace(*p)) ++p;
        if (p == end) return;
        if (k + 8 <= kPanelSize && end - p >= 16 && EightSingleDigitCodes(p, row + k)) {
            p += 16;
            k += 8;
            continue;
        }
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        if (p == end || !IsDigit(*p)) return;
        // Beyond the int range the integer cannot be read: the line ends without it.
        constexpr std::int64_t kBeyondInt = std::int64_t{1} << 32;
        std::int64_t magnitude = 0;
        for (; p != end && IsDigit(*p); ++p)
            if (magnitude < kBeyondInt) magnitude = magnitude * 10 + (*p - '0');
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
            return;
        row[k++] = GenotypeCode(value);
        if (p != end && !IsSpace(*p)) return;
    }
}

}  // namespace

ChromosomeGenotypes Intensity::readTrainingGenotypeFile(const std::string& path) const {
    std::cerr << "\nReading Training Genotype File... ";
    LineScanner lines;
    if (!lines.open(path)) throw InputError("File " + path + " could not be opened");

    ChromosomeGenotypes panel;
    for (int c = 1; c <= 22; ++c) {
        // Filled here in one pass: the element-wise fill of the matrix re-reads its shape
        // for every byte it stores, which is slow on the full panel.
        panel[c].resize(markerCount[c], kPanelSize);
        // A chromosome without markers has no storage to fill (and no pointer to pass).
        if (markerCount[c] > 0)
            std::memset(panel[c].data(), 0, static_cast<std::size_t>(markerCount[c]) * kPanelSize);
    }

    MarkerLookup markers(*this);
    std::string_view line;
    while (lines.next(line)) {
        std::size_t i = 0;
        while (i < line.size() && IsSpace(line[i])) ++i;
        std::size_t j = i;
        while (j < line.size() && !IsSpace(line[j])) ++j;
        if (j == i) continue;
        MarkerPlace place;
        if (!markers.find(line.substr(i, j - i), place)) continue;
        StoreGenotypes(line.substr(j), panel[place.chr][place.index]);
    }
    std::cerr << "Total Number of Markers: " << chrStart[23] << "...Done.";
    return panel;
}

}  // namespace arraycnv
