#ifndef ARRAYCNV_CONVERT_TEXT_OUTPUT_H
#define ARRAYCNV_CONVERT_TEXT_OUTPUT_H

#include <string>

namespace arraycnv {

// Writes text to path (as a StagedFile: a file that cannot be written whole is not left cut),
// or to standard output when path is "-". Throws InputError naming the file when it cannot be
// written.
void WriteTextOutput(const std::string& path, const std::string& text);

}  // namespace arraycnv

#endif
