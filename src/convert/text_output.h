#ifndef ARRAYCNV_CONVERT_TEXT_OUTPUT_H
#define ARRAYCNV_CONVERT_TEXT_OUTPUT_H

#include <string>

namespace arraycnv {

// Writes text to path, or to standard output when path is "-". Throws InputError when the
// file cannot be written.
void WriteTextOutput(const std::string& path, const std::string& text);

}  // namespace arraycnv

#endif
