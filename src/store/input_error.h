#ifndef ARRAYCNV_STORE_INPUT_ERROR_H
#define ARRAYCNV_STORE_INPUT_ERROR_H

#include <stdexcept>
#include <string>

namespace arraycnv {

// A fault in a file or option that the user can fix. The message is complete (it names the
// file, and the line where that helps); the entry writes it to standard error and exits 1.
class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace arraycnv

#endif
