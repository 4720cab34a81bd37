/*
 * Turns decimal text into numbers with from_chars, adding what it lacks: a leading plus sign, and
 * a value for results out of range, for which strtof or strtod is asked again. Float reading
 * accepts plain decimals only and rejects overflow; double reading first tries ParseShortDecimal
 * and also takes infinity and NaN. The integer reader works digit by digit and saturates.
 */
#include "text_io/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// from_chars takes no '+': drop a leading '+' unless another sign follows it, as strtod does.
bool DropPlusSign(std::string_view& text) {
    if (text.empty() || text[0] != '+') return true;
    // from_chars does take a minus, so without this "+-5" would be read as -5.
    if (text.size() > 1 && (text[1] == '+' || text[1] == '-')) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

bool StartsWithDecimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && IsDigit(text[i])) return true;
    return i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1]);
}

std::size_t ParseDecimalFloat(std::string_view text, float& value) {
    if (!StartsWithDecimal(text)) return 0;
    std::string_view rest = text;
    // StartsWithDecimal has ruled out a second sign, so the result needs no check.
    DropPlusSign(rest);
    const std::size_t signLength = text.size() - rest.size();
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed,
                                              std::chars_format::general);
    const std::size_t used = signLength + static_cast<std::size_t>(end - rest.data());
    if (error == std::errc::result_out_of_range) {
        // Underflow keeps strtof's denormal or zero; overflow is no number.
        const std::string copy(rest.data(), static_cast<std::size_t>(end - rest.data()));
        // from_chars left parsed unchanged; the copy supplies the terminating null that strtof
        // needs. 1e-50 gives 0 and is kept, 1e39 gives infinity and is refused.
        parsed = std::strtof(copy.c_str(), nullptr);
        if (std::isinf(parsed)) return 0;
    } else if (error != std::errc()) {
        return 0;
    }
    value = parsed;
    return used;
}

bool ParseLeadingDouble(std::string_view text, double& value) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    if (ParseShortDecimal(text, value)) return true;
    if (!DropPlusSign(text)) return false;
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed,
                                              std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        const std::string copy(text.data(), static_cast<std::size_t>(end - text.data()));
        // Overflow stays infinity here, unlike in ParseDecimalFloat.
        parsed = std::strtod(copy.c_str(), nullptr);
    } else if (error != std::errc()) {
        return false;
    }
    value = parsed;
    return true;
}

int LeadingDigitsInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;  // magnitude of INT64_MIN
    std::uint64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tested before multiplying, so magnitude cannot overflow: 922337203685477580 followed by
        // 8 gives exactly kLimit; followed by 9 it is set to kLimit, where further digits leave
        // it.
        magnitude = magnitude > (kLimit - digit) / 10 ? kLimit : magnitude * 10 + digit;
    }
    std::int64_t wide;
    // 2^63 does not fit a signed 64-bit integer, so kLimit is mapped to the end values rather than
    // cast.
    if (negative)
        wide = magnitude == kLimit ? std::numeric_limits<std::int64_t>::min()
                                   : -static_cast<std::int64_t>(magnitude);
    else
        wide = magnitude >= kLimit ? std::numeric_limits<std::int64_t>::max()
                                   : static_cast<std::int64_t>(magnitude);
    // Keeps the low 32 bits: 4294967297 gives 1.
    return static_cast<int>(wide);
}

}  // namespace arraycnv
