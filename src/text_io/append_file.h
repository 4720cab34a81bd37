#ifndef ARRAYCNV_TEXT_IO_APPEND_FILE_H
#define ARRAYCNV_TEXT_IO_APPEND_FILE_H

#include <string>

namespace arraycnv {

// True when path can be opened for appending (the file is created when absent).
bool CanAppendTo(const std::string& path);

// Appends text to path in one write and flushes it. Throws InputError naming the file when it
// cannot be opened or the write fails (a full disk, a file size limit).
void AppendToFile(const std::string& path, const std::string& text);

}  // namespace arraycnv

#endif
