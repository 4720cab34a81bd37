#ifndef ARRAYCNV_APP_USAGE_H
#define ARRAYCNV_APP_USAGE_H

#include <string>

namespace arraycnv {

// The caller's full usage, which --help and -h print on standard output: every option of the
// command line with what it does and its default.
std::string CallerUsage();

}  // namespace arraycnv

#endif
