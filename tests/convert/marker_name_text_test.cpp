/*
 * Pins the percent-encoding of marker names with a table of exact results, then sends all 256 byte
 * values through it and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "convert/marker_name_text.h"

namespace arraycnv {
namespace {

// Percent-decoding written apart from the encoder, as a reader of the files would do it.
std::string Decoded(const std::string& text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        // The two hex digits after the sign make one byte: %3B gives 59, a semicolon. Skipping two
        // here and one in the loop's own step passes the whole triple.
        name += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return name;
}

TEST(MarkerNameText, EncodesTheDelimitersOfBothFormats) {
    // The percent sign is encoded itself, or decoding would be ambiguous. Bytes of a UTF-8 letter
    // pass unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"rs123", "rs123"},
        {"cnvi0001-A_B.1", "cnvi0001-A_B.1"},
        {"rs1;rs2", "rs1%3Brs2"},
        {"a,b", "a%2Cb"},
        {"k=v", "k%3Dv"},
        {"50%", "50%25"},
        {"1:12345", "1%3A12345"},
        {"a b\tc\rd\ne", "a%20b%09c%0Dd%0Ae"},
        {std::string("nul\0cut", 7), "nul%00cut"},
        {"del\x7f", "del%7F"},
        {"\xc3\xa9", "\xc3\xa9"},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(MarkerNameText(name), text) << name;
}

TEST(MarkerNameText, EveryByteComesBackByPercentDecoding) {
    std::string every;
    for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
    const std::string text = MarkerNameText(every);
    // The explicit length keeps the zero byte in the searched set.
    EXPECT_EQ(text.find_first_of(std::string(";,=: \t\r\n\0", 10)), std::string::npos);
    EXPECT_EQ(Decoded(text), every);
}

}  // namespace
}  // namespace arraycnv
