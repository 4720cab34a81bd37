#ifndef ARRAYCNV_TOOL_QUIET_STANDARD_ERROR_H
#define ARRAYCNV_TOOL_QUIET_STANDARD_ERROR_H

#include <iostream>

namespace arraycnv {

// Sends std::cerr to nowhere while it lives. The caller's readers report every file and
// chromosome they load; a tool that reads through them keeps its own report readable.
class QuietStandardError {
public:
    QuietStandardError() : saved_(std::cerr.rdbuf(nullptr)) {}
    ~QuietStandardError() {
        std::cerr.rdbuf(saved_);
        std::cerr.clear();
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    std::streambuf* saved_;
};

}  // namespace arraycnv

#endif
