#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "text_io/input_error.h"
#include "store/intensity.h"
#include "store/marker_lookup.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

std::uint8_t GenotypeCode(std::int64_t value) {
    return value >= 0 && value <= 2 ? static_cast<std::uint8_t>(value) : kMissingGenotype;
}

#if defined(__SSE2__)
// Reads the tokens "separator, single digit" at p over the next 16 x halves bytes (halves 1
// or 2), each separator the byte of pattern's low half: sets codes to the code of each of
// the 8 x halves tokens there and returns how many of them lead the text completely, a token
// counting only when white space or the end of the text follows it. A full-size panel holds
// 168 million codes, nearly all of this form, so they are read sixteen codes at a time.
// Needs end - p >= 16 x halves.
template <int halves>
int SingleDigitTokens(const char* p, const char* end, __m128i pattern, __m128i& codes) {
    constexpr int bytes = 16 * halves;
    // In each little-endian 16-bit word of the text the separator is the low byte and the
    // digit the high one; after the xor a fitting separator is 0 and a digit 0 to 9.
    const __m128i largest = _mm_set1_epi16(9 << 8);
    const __m128i missing = _mm_set1_epi8(static_cast<char>(kMissingGenotype));
    const __m128i zero = _mm_setzero_si128();
    __m128i value[2];
    value[0] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pattern);
    value[1] = halves == 2 ? _mm_xor_si128(
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), pattern)
                           : zero;
    // Codes 3 to 9 are the same missing call.
    codes = _mm_packus_epi16(_mm_srli_epi16(_mm_min_epu8(value[0], missing), 8),
                             _mm_srli_epi16(_mm_min_epu8(value[1], missing), 8));
    const __m128i over = _mm_or_si128(_mm_subs_epu8(value[0], largest),
                                      _mm_subs_epu8(value[1], largest));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(over, zero)) == 0xFFFF)
        return p + bytes == end || IsSpace(p[bytes]) ? 8 * halves : 8 * halves - 1;
    unsigned fits = 0;
    for (int h = 0; h < halves; ++h)
        fits |= static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(value[h], largest), zero)))
                << (16 * h);
    const int first = std::countr_one(fits);
    // A digit followed by anything but a separator starts a longer token: it is not taken.
    return first % 2 == 1 ? first / 2 : std::max(first / 2 - 1, 0);
}
#endif

// Stores the integers of text (a line after its marker name) into row, the k-th in column k,
// until a place where no integer can be read. A token of digits followed by other characters
// gives its leading integer and ends the line; values past the row's end are ignored.
void StoreGenotypes(std::string_view text, std::uint8_t* row) {
    const char* p = text.data();
    const char* const end = p + text.size();
#if defined(__SSE2__)
    // The line's first separator; a line that mixes separators reads the others one by one.
    const char separator = text.empty() ? ' ' : text[0];
    const __m128i pattern = _mm_set1_epi16(
        static_cast<short>(('0' << 8) | static_cast<unsigned char>(separator)));
#endif
    for (int k = 0; k < kPanelSize;) {
#if defined(__SSE2__)
        if (end - p >= 16 && k + 8 <= kPanelSize) {
            __m128i codes;
            const bool wide = end - p >= 32 && k + 16 <= kPanelSize;
            const int tokens = wide ? SingleDigitTokens<2>(p, end, pattern, codes)
                                    : SingleDigitTokens<1>(p, end, pattern, codes);
            if (tokens == 16) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k), codes);
            } else {
                alignas(16) std::uint8_t code[16];
                _mm_store_si128(reinterpret_cast<__m128i*>(code), codes);
                for (int t = 0; t < tokens; ++t) row[k + t] = code[t];
            }
            k += tokens;
            p += 2 * tokens;
            if (tokens == (wide ? 16 : 8)) continue;
        }
#endif
        while (p != end && IsSpace(*p)) ++p;
        if (p == end) return;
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

ChromosomeGenotypes Intensity::readTrainingGenotypeFile(const std::string& path,
                                                        ReferenceReads* reads) const {
    std::cerr << "\nReading Training Genotype File... ";
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("File " + path + " could not be opened", InputError::Placement::InPlace);
    StartRecording(lines, reads);

    ChromosomeGenotypes panel(static_cast<std::size_t>(autosomes) + 1);
    for (int c = 1; c <= autosomes; ++c) {
        // Every call starts as code 0, as in a panel file whose lines are cut short.
        panel[c].resize(markerCount[c], kPanelSize, 0);
    }

    MarkerLookup markers(*this);
    // Map markers given a line, by genome-wide index, to tell how much of the map the panel
    // covers (a marker listed twice counts once).
    std::vector<bool> covered(reads != nullptr ? static_cast<std::size_t>(markerTotal()) : 0);
    // Rows given a line so far: only a marker listed twice needs its earlier codes back.
    std::vector<bool> written(static_cast<std::size_t>(markerTotal()));
    std::string_view line;
    std::uint8_t codes[kPanelSize];
    while (lines.next(line)) {
        std::size_t i = 0;
        while (i < line.size() && IsSpace(line[i])) ++i;
        std::size_t j = i;
        while (j < line.size() && !IsSpace(line[j])) ++j;
        if (j == i) continue;
        MarkerPlace place;
        if (!markers.find(line.substr(i, j - i), place)) continue;
        // A marker listed twice keeps the columns its later line does not reach.
        GenotypeMatrix& rows = panel[place.chr];
        const auto g = static_cast<std::size_t>(chrStart[place.chr] + place.index);
        if (written[g])
            rows.unpackRow(place.index, codes);
        else
            std::memset(codes, 0, sizeof codes);
        written[g] = true;
        StoreGenotypes(line.substr(j), codes);
        rows.packRow(place.index, codes);
        if (reads != nullptr) covered[g] = true;
    }
    FinishRecording(lines, path, reads);
    if (reads != nullptr)
        reads->panelMarkers = static_cast<int>(std::count(covered.begin(), covered.end(), true));
    std::cerr << "Total Number of Markers: " << markerTotal() << "...Done.";
    return panel;
}

}  // namespace arraycnv
