#include "text_io/write_failure.h"

#include <cstring>

namespace arraycnv {

InputError WriteFailure(const std::string& kind, const std::string& path, int error,
                        const char* verb) {
    // A stream that failed without a system call failing (a formatting fault) leaves errno 0.
    const std::string reason = error != 0 ? std::strerror(error) : "the system gave no reason";
    return InputError(kind + " " + path + " could not be " + verb + ": " + reason);
}

}  // namespace arraycnv
