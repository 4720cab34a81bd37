#ifndef ARRAYCNV_TEXT_IO_TEXT_FIELDS_H
#define ARRAYCNV_TEXT_IO_TEXT_FIELDS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arraycnv {

// Strict number parsing for tab-separated files and option values: the whole token must be
// one decimal number (no white space, no trailing text); false otherwise, value untouched.
bool ParseInt(std::string_view token, int& value);
bool ParseUint64(std::string_view token, std::uint64_t& value);
bool ParseFloat(std::string_view token, float& value);
bool ParseDouble(std::string_view token, double& value);

// ParseDouble of a finite number above 0 (a rate, a slope, a scale); false otherwise.
bool ParsePositiveDouble(std::string_view token, double& value);

// Appends value in the shortest text that ParseDouble reads back to the same double.
void AppendShortestDouble(std::string& out, double value);

// A token that stands for a missing value in maps and tables: NA, NaN, nan or ".".
bool IsMissingToken(std::string_view token);

// Splits line into its white-space separated words (cleared first; views into line).
void SplitWords(std::string_view line, std::vector<std::string_view>& words);

// Splits line on single tabs into fields (cleared first; views into line).
void SplitTabs(std::string_view line, std::vector<std::string_view>& fields);

}  // namespace arraycnv

#endif
