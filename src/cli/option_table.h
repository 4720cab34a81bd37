#ifndef ARRAYCNV_CLI_OPTION_TABLE_H
#define ARRAYCNV_CLI_OPTION_TABLE_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arraycnv {

// One option of a tool's table. A switch has no metavar and takes no value; an option with a
// metavar takes the next argument as its value.
struct OptionSpec {
    std::string flag;     // "--threads"
    std::string metavar;  // "N"; empty for a switch
    std::string help;     // one line, without the default
    // The default as --help shows it, read from the settings when the help is written (so it
    // is always the value the run would use); empty shows none.
    std::function<std::string()> shownDefault;
    // Stores the value (empty for a switch) in the settings; throws UsageError when it is out
    // of range or malformed.
    std::function<void(std::string_view value)> set;
};

// A tool's options, declared once and used for both parsing and --help. Parsing is strict:
// every argument must be an option of the table (whole names, no prefixes) or, in a table
// that takes them, an operand, and an option given twice takes its last value.
class OptionTable {
public:
    // Adds an option taking a value.
    void value(std::string flag, std::string metavar, std::string help,
               std::function<std::string()> shownDefault,
               std::function<void(std::string_view)> set);
    // Adds a switch.
    void flag(std::string flag, std::string help, std::function<void()> set);
    // Starts a titled group of options in the help.
    void section(std::string title);
    // Gives the option named flag a second, usually short, name ("-o" for "--out"), which
    // parses as flag does and which the help shows first ("-o, --out FILE"). flag must be in
    // the table already.
    void alias(std::string_view flag, std::string shortName);
    // Accepts arguments that are no option (a command word, an input file) by handing each,
    // in order, to take; without it such an argument is refused. An argument is an operand
    // when it does not start with '-', or is "-" alone (standard input or output).
    void operands(std::function<void(std::string_view)> take);
    // Also reads "--flag=value" (the value may be empty) as an option taking a value, for
    // tools whose users write that form; a switch given so is refused as taking no value.
    void acceptEqualsValues() { equalsValues_ = true; }

    // Applies argv[first..argc) to the settings through the setters (operands to the operand
    // taker). Throws UsageError for an argument that is neither an option (naming the closest
    // option where one is near) nor an operand, an option without its value, or a value a
    // setter refuses.
    void parse(int argc, const char* const* argv, int first) const;

    // The help text: usage line, then every option with its metavar, help and live default,
    // by section.
    std::string help(const std::string& usage) const;

    // Every option's flag, in table order.
    std::vector<std::string> flags() const;

    // The option named exactly flag (or one of its aliases), or nullptr.
    const OptionSpec* find(std::string_view flag) const;

private:
    // Sets the option of a "--flag=value" argument and returns true; false when argument is
    // not of that form or names no option.
    bool setFromEqualsForm(std::string_view argument) const;

    struct Entry {
        std::string sectionTitle;  // set on a section heading, which holds no option
        OptionSpec spec;
        std::vector<std::string> aliases;  // the option's other names, shown before its flag
    };
    std::vector<Entry> entries_;
    std::function<void(std::string_view)> takeOperand_;  // empty: operands are refused
    bool equalsValues_ = false;                          // "--flag=value" read as well
};

// The flag of candidates nearest to given by edit distance, when it is close enough to be a
// likely typo (at most a third of its length, and at most 3 edits); empty otherwise.
std::string ClosestFlag(std::string_view given, const std::vector<std::string>& candidates);

}  // namespace arraycnv

#endif
