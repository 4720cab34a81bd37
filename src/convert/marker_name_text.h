#ifndef ARRAYCNV_CONVERT_MARKER_NAME_TEXT_H
#define ARRAYCNV_CONVERT_MARKER_NAME_TEXT_H

#include <string>
#include <string_view>

namespace arraycnv {

// A marker name as the BED and the VCF both write it: percent-encoded (%XX, upper-case hex)
// where a byte would end or split a field in either, so that a name reads the same in both
// files and percent-decoding gives it back. Encoded are '%' itself, the VCF INFO delimiters
// ';', ',', '=' and ':', the space, and every control byte (NUL, tab, CR, LF, ... and DEL);
// other bytes stay as they are.
std::string MarkerNameText(std::string_view name);

}  // namespace arraycnv

#endif
