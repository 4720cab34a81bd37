#ifndef ARRAYCNV_TEXT_IO_INPUT_ERROR_H
#define ARRAYCNV_TEXT_IO_INPUT_ERROR_H

#include <stdexcept>
#include <string>

namespace arraycnv {

// A fault in a file or option that the user can fix. The message is complete (it names the
// file, and the line where that helps); the entry writes it to standard error and exits 1.
class InputError : public std::runtime_error {
public:
    // Where the entry writes the message: on a line of its own, since the progress message
    // before it usually ends mid-line, or right where the progress messages stopped, as the
    // readers' fixed could-not-open texts are written.
    enum class Placement { OwnLine, InPlace };

    explicit InputError(const std::string& message, Placement placement = Placement::OwnLine)
        : std::runtime_error(message), placement_(placement) {}

    Placement placement() const { return placement_; }

private:
    Placement placement_;
};

// The one shape of a fault at a line of a file in the companion tools' messages:
// "KIND PATH:LINE: WHAT", as in "Sample list cohort.list:12: intensity file a.txt has no
// sample ID after it" (kind names what the file is to the tool).
inline InputError FaultAtLine(const std::string& kind, const std::string& path, long line,
                              const std::string& what) {
    return InputError(kind + " " + path + ":" + std::to_string(line) + ": " + what);
}

}  // namespace arraycnv

#endif
