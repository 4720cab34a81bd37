#ifndef ARRAYCNV_CLI_OPTION_BINDERS_H
#define ARRAYCNV_CLI_OPTION_BINDERS_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arraycnv {

// Setters and shown defaults that bind an option of an OptionTable to a settings field. The
// field must outlive the table.

// Stores an integer in [min, max]; anything else throws UsageError naming flag and range.
std::function<void(std::string_view)> IntInto(int& field, std::string flag, int min, int max);
// Stores a finite number in [min, max]; anything else throws UsageError.
std::function<void(std::string_view)> DoubleInto(double& field, std::string flag, double min,
                                                 double max);
// Stores a non-empty text; an empty one throws UsageError.
std::function<void(std::string_view)> TextInto(std::string& field, std::string flag);
// Stores one of choices; anything else throws UsageError listing them.
std::function<void(std::string_view)> ChoiceInto(std::string& field, std::string flag,
                                                 std::vector<std::string> choices);

// The field's value when --help is written: an integer, a number as the run's own format
// writes it (shortest round-trip text), a text (empty shows none).
std::function<std::string()> ShowInt(const int& field);
std::function<std::string()> ShowDouble(const double& field);
std::function<std::string()> ShowText(const std::string& field);

}  // namespace arraycnv

#endif
