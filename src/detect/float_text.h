#ifndef ARRAYCNV_DETECT_FLOAT_TEXT_H
#define ARRAYCNV_DETECT_FLOAT_TEXT_H

#include <string>

namespace arraycnv {

// Appends value as a default-formatted output stream writes a float: general notation with 6
// significant digits, trailing zeros and point dropped ("4.5", "4.13", "2e-05", "1e+06").
void AppendFloatText(std::string& out, float value);

}  // namespace arraycnv

#endif
