/*
 * Parses whole tokens as numbers and cuts lines at tabs; the fields are views into the caller's
 * line and last no longer than it.
 */
#include "store/text_fields.h"

#include <charconv>

namespace arraycnv {
namespace {

// The number must fill the token: "12x", " 12" and "+12" fail, as from_chars skips no white space
// and takes no plus sign. value is written only on success.
template <typename T>
bool ParseWhole(std::string_view token, T& value) {
    T parsed{};
    const char* end = token.data() + token.size();
    auto [stop, ec] = std::from_chars(token.data(), end, parsed);
    if (token.empty() || ec != std::errc() || stop != end) return false;
    value = parsed;
    return true;
}

}  // namespace

bool ParseInt(std::string_view token, int& value) { return ParseWhole(token, value); }
bool ParseUint64(std::string_view token, std::uint64_t& value) { return ParseWhole(token, value); }
bool ParseFloat(std::string_view token, float& value) { return ParseWhole(token, value); }
bool ParseDouble(std::string_view token, double& value) { return ParseWhole(token, value); }

// n tabs give n + 1 fields, empty ones included, so an empty line gives one empty field.
void SplitTabs(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t begin = 0;
    while (true) {
        std::size_t tab = line.find('\t', begin);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(begin));
            return;
        }
        fields.push_back(line.substr(begin, tab - begin));
        begin = tab + 1;
    }
}

}  // namespace arraycnv
