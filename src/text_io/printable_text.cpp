/*
 * Works through the text from the front: each round looks at the first byte, decides how many
 * bytes can be copied as they stand, and drops what it used. A multi-byte character is copied
 * whole or not at all.
 */
#include "text_io/printable_text.h"

#include <cstdio>

namespace arraycnv {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the well-formed UTF-8 character of two to four bytes that starts text, or 0.
std::size_t MultibyteCharacter(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // C0 and C1 could only start overlong forms of ASCII, and F5 upward would lie beyond U+10FFFF,
    // so they get length 0.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
    return length;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text[0]);
        std::size_t taken = c >= 0x20 && c < 0x7F ? 1 : c >= 0x80 ? MultibyteCharacter(text) : 0;
        if (taken > 0) {
            printable.append(text.substr(0, taken));
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            printable += escaped;
            // Only one byte is used up, so a cut-off E2 82 comes out as \xe2\x82.
            taken = 1;
        }
        text.remove_prefix(taken);
    }
    return printable;
}

}  // namespace arraycnv
