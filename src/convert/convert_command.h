#ifndef ARRAYCNV_CONVERT_CONVERT_COMMAND_H
#define ARRAYCNV_CONVERT_CONVERT_COMMAND_H

#include "convert/convert_options.h"

namespace arraycnv {

// Runs a parsed command and returns the exit status (0). Throws InputError on bad input.
int RunConvert(const ConvertOptions& options);

}  // namespace arraycnv

#endif
