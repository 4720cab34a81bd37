#ifndef ARRAYCNV_TEXT_IO_NUMBER_TEXT_H
#define ARRAYCNV_TEXT_IO_NUMBER_TEXT_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text_io/text_scanner.h"

namespace arraycnv {

// True when text begins with a plain decimal number: optional sign, then a digit, or a '.'
// followed by a digit. Texts such as NA, nan, inf or "-" do not.
bool StartsWithDecimal(std::string_view text);

// Reads the plain decimal number (sign, digits, fraction, exponent) at the start of text,
// rounded once to single precision; a value beyond the float range is no number. Returns the
// number of characters used, 0 when text does not start with such a number.
std::size_t ParseDecimalFloat(std::string_view text, float& value);

// The common form of a signal, [sign] digits [. digits] with no exponent, at most 15
// significant digits and no digit after them: value is the digits as an integer divided by
// the power of ten of the fraction. Both are exact doubles, so the one division rounds
// correctly, to the same double as the full conversion. False for any other text (then
// ParseLeadingDouble reads it). Inline: signals are read by the million.
inline bool ParseShortDecimal(std::string_view text, double& value) {
    static constexpr double kPowerOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMostDigits = 15;
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    std::uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    for (; p != end && IsDigit(*p); ++p, ++count)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (p != end && *p == '.')
        for (++p; p != end && IsDigit(*p); ++p, ++count, ++fraction)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    if (count == 0 || count > kMostDigits) return false;
    if (p != end && (*p == 'e' || *p == 'E')) return false;
    const double magnitude = static_cast<double>(digits) / kPowerOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return true;
}

#if defined(__GNUC__)
#define ARRAYCNV_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define ARRAYCNV_ALWAYS_INLINE inline
#endif

namespace number_text_detail {

ARRAYCNV_ALWAYS_INLINE std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Whether the 8 bytes of word (in memory order) are all decimal digits.
ARRAYCNV_ALWAYS_INLINE bool AllDigits(std::uint64_t word) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u;
    constexpr std::uint64_t kZeros = 0x3030303030303030u;
    return (word & kHigh) == kZeros && ((word + 0x0606060606060606u) & kHigh) == kZeros;
}

// The 8 digits of word (in memory order, the first the most significant) as an integer.
ARRAYCNV_ALWAYS_INLINE std::uint64_t EightDigits(std::uint64_t word) {
    word -= 0x3030303030303030u;
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFu;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFu;
    return (word * 10000 + (word >> 32)) & 0xFFFFFFFFu;
}

// word with its first n bytes (in memory order) replaced by '0', 0 <= n < 8.
ARRAYCNV_ALWAYS_INLINE std::uint64_t ZeroFirst(std::uint64_t word, int n) {
    const std::uint64_t first = n == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n);
    return (word & ~first) | (0x3030303030303030u & first);
}

}  // namespace number_text_detail

// ParseShortDecimal for texts of at least 8 characters whose fraction runs to the end of the
// text (the usual form of a signal): the fraction's digits are read a word at a time. Where it
// is true it takes what ParseShortDecimal takes and gives the same value; where it is false it
// leaves the text to ParseShortDecimal (shorter texts, other forms, big-endian machines).
ARRAYCNV_ALWAYS_INLINE bool ParseShortDecimalByWords(std::string_view text, double& value) {
    using namespace number_text_detail;
    static constexpr double kPowerOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static constexpr std::uint64_t kTen[] = {1,      10,      100,      1000,     10000,
                                             100000, 1000000, 10000000, 100000000};
    if constexpr (std::endian::native != std::endian::little) return false;
    if (text.size() < 8) return false;
    const char* p = text.data();
    const char* const end = p + text.size();
    // Signs are taken without a branch: the signs of signals follow no pattern.
    const bool negative = *p == '-';
    p += negative | (*p == '+');
    std::uint64_t whole = 0;
    int count = 0;
    for (; p != end && IsDigit(*p) && count < 8; ++p, ++count)
        whole = whole * 10 + static_cast<unsigned>(*p - '0');
    if (p == end || *p != '.') return false;
    const char* const fraction = p + 1;
    const int digits = static_cast<int>(end - fraction);
    if (digits < 1 || count + digits > 15) return false;
    std::uint64_t part;
    if (digits <= 8) {
        const std::uint64_t last = ZeroFirst(Load8(end - 8), 8 - digits);  // within the text
        if (!AllDigits(last)) return false;
        part = EightDigits(last);
    } else {
        const std::uint64_t first = Load8(fraction);
        const std::uint64_t last = ZeroFirst(Load8(end - 8), 16 - digits);  // overlaps first
        if (!AllDigits(first) || !AllDigits(last)) return false;
        part = EightDigits(first) * kTen[digits - 8] + EightDigits(last);
    }
    const std::uint64_t all = whole * (digits <= 8 ? kTen[digits] : kTen[8] * kTen[digits - 8]) +
                              part;
    const double magnitude = static_cast<double>(static_cast<std::int64_t>(all)) /
                             kPowerOfTen[digits];
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) ^ std::uint64_t{negative}
                                                                                << 63);
    return true;
}

// Reads the number at the start of text like strtod (leading white space skipped, optional
// sign; decimal digits, fraction and exponent, or the spellings of infinity and NaN), in
// double precision; text after it is ignored. False when text does not start with a number.
bool ParseLeadingDouble(std::string_view text, double& value);

// Integer of text's leading digits like atoi: leading white space skipped, optional sign,
// digits up to the first other character; 0 when there are no digits. Values beyond the
// 64-bit range saturate and the result keeps the low 32 bits, as the C library's atoi does.
int LeadingDigitsInt(std::string_view text);

}  // namespace arraycnv

#endif
