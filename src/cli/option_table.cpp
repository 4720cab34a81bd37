/*
 * Keeps the options of a command in the order they were added and uses that one list for parsing,
 * typo hints and the help text. Options, sections and aliases are registered first; parse() then
 * looks each argument up through find() and calls the setter of the option found, or throws
 * UsageError. An entry with an empty section title is an option, and an option with an empty
 * metavar takes no value.
 */
#include "cli/option_table.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "text_io/text_scanner.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

// Levenshtein distance, in one row of the table.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // row[j] is the distance from the part of a read so far to the first j characters of b. For
    // "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, giving 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value at j - 1, which the loop overwrites before the
        // substitution cost needs it.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "--name=value" is not a form the table reads; its name part is what a typo hint compares.
std::string_view NamePart(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    return equals == std::string_view::npos ? argument : argument.substr(0, equals);
}

// The help column: where each option's text starts, and the width it is wrapped to.
constexpr std::size_t kHelpColumn = 26;
constexpr std::size_t kHelpWidth = 100;

// text broken at spaces into lines that end before kHelpWidth, later lines indented to the
// help column.
std::string Wrapped(const std::string& text) {
    std::string out;
    std::size_t column = kHelpColumn;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::size_t length = end - at;
        // With column at 95, a word of 4 letters still fits, ending at 100, while one of 5 moves
        // to the next line. The first word of a line is placed whatever its length, so an overlong
        // word does not leave a blank line before it.
        if (column > kHelpColumn && column + 1 + length > kHelpWidth) {
            out += "\n" + std::string(kHelpColumn, ' ');
            column = kHelpColumn;
        } else if (column > kHelpColumn) {
            out += ' ';
            ++column;
        }
        out.append(text, at, length);
        column += length;
        at = end + 1;
    }
    return out;
}

}  // namespace

// Returns an empty string when nothing is near enough. On equal distances the earlier candidate
// wins.
std::string ClosestFlag(std::string_view given, const std::vector<std::string>& candidates) {
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = EditDistance(given, candidate);
        if (best.empty() || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // The allowed distance grows with the length typed: 1 up to 5 characters, 2 for 6 to 8, and 3
    // from 9 on, so that short flags do not draw far-fetched hints.
    const std::size_t limit = std::min<std::size_t>(3, std::max<std::size_t>(1, given.size() / 3));
    return !best.empty() && bestDistance <= limit ? best : std::string();
}

// metavar must not be empty, or parse() would treat the option as a plain flag and pass it no
// value. shownDefault may be empty; the help then shows no default.
void OptionTable::value(std::string flag, std::string metavar, std::string help,
                        std::function<std::string()> shownDefault,
                        std::function<void(std::string_view)> set) {
    entries_.push_back({"",
                        OptionSpec{std::move(flag), std::move(metavar), std::move(help),
                                   std::move(shownDefault), std::move(set)},
                        {}});
}

void OptionTable::flag(std::string flag, std::string help, std::function<void()> set) {
    entries_.push_back({"",
                        OptionSpec{std::move(flag), "", std::move(help), nullptr,
                                   [set = std::move(set)](std::string_view) { set(); }},
                        {}});
}

// The title must not be empty, as that would make the entry count as an option.
void OptionTable::section(std::string title) { entries_.push_back({std::move(title), {}, {}}); }

// The option must have been added already; otherwise this throws std::logic_error, as a mistake in
// the program and not in the user's input.
void OptionTable::alias(std::string_view flag, std::string shortName) {
    for (Entry& entry : entries_)
        if (entry.sectionTitle.empty() && entry.spec.flag == flag) {
            entry.aliases.push_back(std::move(shortName));
            return;
        }
    throw std::logic_error("alias of an option not in the table: " + std::string(flag));
}

void OptionTable::operands(std::function<void(std::string_view)> take) {
    takeOperand_ = std::move(take);
}

const OptionSpec* OptionTable::find(std::string_view flag) const {
    for (const Entry& entry : entries_) {
        if (!entry.sectionTitle.empty()) continue;
        if (entry.spec.flag == flag ||
            std::find(entry.aliases.begin(), entry.aliases.end(), flag) != entry.aliases.end())
            return &entry.spec;
    }
    return nullptr;
}

// Leaves out aliases, so typo hints suggest main flags only.
std::vector<std::string> OptionTable::flags() const {
    std::vector<std::string> flags;
    for (const Entry& entry : entries_)
        if (entry.sectionTitle.empty()) flags.push_back(entry.spec.flag);
    return flags;
}

bool OptionTable::setFromEqualsForm(std::string_view argument) const {
    // Splits at the first equals sign, so --name=a=b gives the value a=b, and --name= passes an
    // empty text on to the setter.
    const std::size_t equals = argument.find('=');
    if (argument.rfind("--", 0) != 0 || equals == std::string_view::npos) return false;
    const OptionSpec* spec = find(argument.substr(0, equals));
    // Not an error here: parse() goes on to report the unknown option, with its hint.
    if (spec == nullptr) return false;
    if (spec->metavar.empty()) throw UsageError("option " + spec->flag + " takes no value");
    spec->set(argument.substr(equals + 1));
    return true;
}

void OptionTable::parse(int argc, const char* const* argv, int first) const {
    for (int i = first; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone dash counts as an operand. Without an operand handler, each argument in this
        // position must be an option.
        if (takeOperand_ && (argument == "-" || argument.rfind('-', 0) != 0)) {
            takeOperand_(argument);
            continue;
        }
        if (equalsValues_ && setFromEqualsForm(argument)) continue;
        const OptionSpec* spec = find(argument);
        if (spec == nullptr) {
            std::string message = "unknown option " + QuoteToken(argument);
            // Compares the name alone: --thread=4 is one edit from --threads once =4 is cut off.
            const std::string closest = ClosestFlag(NamePart(argument), flags());
            if (!closest.empty()) message += "; did you mean " + closest + "?";
            throw UsageError(message);
        }
        if (spec->metavar.empty()) {
            spec->set({});
            continue;
        }
        if (i + 1 >= argc)
            throw UsageError("option " + spec->flag + " needs a value (" + spec->metavar + ")");
        // The next argument is taken as the value even when it starts with a dash, so negative
        // numbers work. Setters run as the options are met, so for a repeated option the later
        // value is set last.
        spec->set(argv[++i]);
    }
}

std::string OptionTable::help(const std::string& usage) const {
    std::ostringstream out;
    out << usage << "\n";
    for (const Entry& entry : entries_) {
        if (!entry.sectionTitle.empty()) {
            out << "\n" << entry.sectionTitle << ":\n";
            continue;
        }
        const OptionSpec& spec = entry.spec;
        std::string left = "  ";
        for (const std::string& alias : entry.aliases) left += alias + ", ";
        left += spec.flag + (spec.metavar.empty() ? "" : " " + spec.metavar);
        // A left part of 26 characters or more gets a line of its own, since no space would remain
        // before the text. "  --threads N" has 13 and is padded to 26.
        if (left.size() < 26)
            left.resize(26, ' ');
        else
            left += "\n" + std::string(26, ' ');
        const std::string shown = spec.shownDefault ? spec.shownDefault() : std::string();
        out << left << Wrapped(spec.help + (shown.empty() ? "" : " [" + shown + "]")) << "\n";
    }
    return out.str();
}

}  // namespace arraycnv
