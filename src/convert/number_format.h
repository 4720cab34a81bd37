#ifndef ARRAYCNV_CONVERT_NUMBER_FORMAT_H
#define ARRAYCNV_CONVERT_NUMBER_FORMAT_H

#include <string>

namespace arraycnv {

// Appends the shortest decimal text of a signal value that the intensity reader (which parses
// in double precision, then rounds to single) turns back into exactly value; "NaN" for a
// missing or non-finite value, which the reader takes as missing.
void AppendSignalText(std::string& out, float value);

// A frequency with the fewest digits that read back to the same double.
std::string FrequencyText(double value);

}  // namespace arraycnv

#endif
