/*
 * Reads the whole file into one string, cuts it into tokens at white space and pairs the tokens in
 * order, so line breaks carry no meaning of their own.
 */
#include "store/sample_list.h"

#include <fstream>
#include <iterator>

namespace arraycnv {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<std::vector<SamplePair>> ReadSampleList(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        // False after trailing white space, where no token follows.
        if (i > start) tokens.emplace_back(text, start, i - start);
    }
    std::vector<SamplePair> pairs;
    // Five tokens give two pairs; the fifth is dropped.
    for (std::size_t k = 0; k + 1 < tokens.size(); k += 2) pairs.push_back({tokens[k], tokens[k + 1]});
    return pairs;
}

}  // namespace arraycnv
