#ifndef ARRAYCNV_TEXT_IO_PRINTABLE_TEXT_H
#define ARRAYCNV_TEXT_IO_PRINTABLE_TEXT_H

#include <string>
#include <string_view>

namespace arraycnv {

// File content to quote in a message: every byte that is not printable text (a control
// character, DEL, a byte outside a UTF-8 lead byte and its continuation bytes) written as \xNN,
// so that a binary or compressed file gives a readable message rather than raw bytes on the
// user's terminal. Printable ASCII and UTF-8 text come out unchanged.
std::string PrintableText(std::string_view text);

}  // namespace arraycnv

#endif
