/*
 * Builds the small closures through which an option table writes settings fields and reads them
 * back for its help text. The setters check the text first and assign last, so a refused value
 * leaves the field as it was. Both kinds capture the field by reference, and the help therefore
 * shows its value at the time of the call.
 */
#include "cli/option_binders.h"

#include <limits>
#include <sstream>

#include "text_io/text_scanner.h"
#include "tool/option_values.h"

namespace arraycnv {

// flag is moved into the closure, so the caller's string need not live on; only the field must.
std::function<void(std::string_view)> IntInto(int& field, std::string flag, int min, int max) {
    return [&field, flag = std::move(flag), min, max](std::string_view text) {
        field = IntValue(flag, text, min, max);
    };
}

std::function<void(std::string_view)> DoubleInto(double& field, std::string flag, double min,
                                                 double max) {
    return [&field, flag = std::move(flag), min, max](std::string_view text) {
        field = DoubleValue(flag, text, min, max);
    };
}

std::function<void(std::string_view)> TextInto(std::string& field, std::string flag) {
    return [&field, flag = std::move(flag)](std::string_view text) {
        if (text.empty()) throw UsageError("option " + flag + " needs a non-empty value");
        field = std::string(text);
    };
}

std::function<void(std::string_view)> ChoiceInto(std::string& field, std::string flag,
                                                 std::vector<std::string> choices) {
    return [&field, flag = std::move(flag), choices = std::move(choices)](std::string_view text) {
        for (const std::string& choice : choices)
            if (text == choice) {
                field = choice;
                return;
            }
        // The list for the message is built only once no choice has matched; matching is exact,
        // including case.
        std::string list;
        for (const std::string& choice : choices) list += (list.empty() ? "" : ", ") + choice;
        throw UsageError("option " + flag + ": expected one of " + list + ", got " +
                         QuoteToken(text));
    };
}

std::function<std::string()> ShowInt(const int& field) {
    return [&field] { return std::to_string(field); };
}

std::function<std::string()> ShowDouble(const double& field) {
    return [&field] {
        std::ostringstream out;
        out.precision(std::numeric_limits<double>::max_digits10);
        out << field;
        // The shortest text that reads back as the value.
        for (int digits = 1; digits <= std::numeric_limits<double>::max_digits10; ++digits) {
            std::ostringstream shorter;
            shorter.precision(digits);
            shorter << field;
            if (std::stod(shorter.str()) == field) return shorter.str();
        }
        // Reached when no text compares equal to the field, as with a NaN, which is unequal even
        // to itself.
        return out.str();
    };
}

std::function<std::string()> ShowText(const std::string& field) {
    return [&field] { return field; };
}

}  // namespace arraycnv
