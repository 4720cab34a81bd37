/*
 * Percent-encodes a marker name byte by byte, copying the bytes that NeedsEncoding lets through.
 */
#include "convert/marker_name_text.h"

namespace arraycnv {
namespace {

bool NeedsEncoding(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '%' || c == ';' || c == ',' || c == '=' || c == ':' ||
           c == ' ';
}

}  // namespace

std::string MarkerNameText(std::string_view name) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(name.size());
    for (const char c : name) {
        // Unsigned, so that a byte from 0x80 up cannot give a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (!NeedsEncoding(byte)) {
            text += c;
            continue;
        }
        text += '%';
        // High half first: a space, 0x20, becomes "%20".
        text += kHex[byte >> 4];
        text += kHex[byte & 0xf];
    }
    return text;
}

}  // namespace arraycnv
