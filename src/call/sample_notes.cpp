#include "call/sample_notes.h"

#include <sstream>

namespace arraycnv {
namespace {

// Openings of the per-sample lines that tell the user something about the sample.
constexpr const char* kWarningOpenings[] = {"Intensity file ", "Sex check: sample ",
                                            "Sex chromosomes: not called"};

bool IsWarning(const std::string& line) {
    for (const char* opening : kWarningOpenings)
        if (line.rfind(opening, 0) == 0) return true;
    return false;
}

}  // namespace

std::vector<std::string> SampleNotes(const std::string& messages, bool read) {
    std::vector<std::string> notes;
    std::string last;
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        if (read && IsWarning(line)) notes.push_back(line);
        last = line;
    }
    // A file that cannot be opened is said on the line of its progress text.
    const std::size_t reason = last.rfind("Reading File:", 0) == 0 ? last.find("Intensity file ")
                                                                   : std::string::npos;
    if (reason != std::string::npos) last.erase(0, reason);
    if (!read && !last.empty()) notes.push_back(last);
    return notes;
}

}  // namespace arraycnv
