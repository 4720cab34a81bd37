#ifndef ARRAYCNV_STORE_NUMBER_TEXT_H
#define ARRAYCNV_STORE_NUMBER_TEXT_H

#include <cstddef>
#include <string_view>

namespace arraycnv {

// True when text begins with a plain decimal number: optional sign, then a digit, or a '.'
// followed by a digit. Texts such as NA, nan, inf or "-" do not.
bool StartsWithDecimal(std::string_view text);

// Reads the plain decimal number (sign, digits, fraction, exponent) at the start of text,
// rounded once to single precision; a value beyond the float range is no number. Returns the
// number of characters used, 0 when text does not start with such a number.
std::size_t ParseDecimalFloat(std::string_view text, float& value);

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
