#ifndef ARRAYCNV_FORMATS_RESULTS_FLOAT_H
#define ARRAYCNV_FORMATS_RESULTS_FLOAT_H

#include <string>

namespace arraycnv {

// The one way a float of the results is written (the scores and p-value of a results line,
// the quality line's figures and their QC table columns, a converted call's scores): as a
// default-formatted output stream writes a float, general notation with 6 significant digits,
// trailing zeros and point dropped ("4.5", "4.13", "2e-05", "1e+06", "nan"). Appends it to out.
void AppendResultsFloat(std::string& out, float value);

// The same text as a string of its own.
std::string ResultsFloatText(float value);

}  // namespace arraycnv

#endif
