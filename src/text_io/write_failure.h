#ifndef ARRAYCNV_TEXT_IO_WRITE_FAILURE_H
#define ARRAYCNV_TEXT_IO_WRITE_FAILURE_H

#include <cerrno>
#include <string>

#include "text_io/input_error.h"

namespace arraycnv {

// The one message of a file that could not be written (or created): "KIND PATH could not be
// VERB: REASON", the reason being the system's for error (errno right after the failed call,
// its default), so that a full disk reads apart from a missing folder or a permission.
InputError WriteFailure(const std::string& kind, const std::string& path, int error = errno,
                        const char* verb = "written");

}  // namespace arraycnv

#endif
