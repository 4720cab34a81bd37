/*
 * Formats the ID and two quality figures as one line; quality must hold at least two values.
 */
#include "pipeline/quality_line.h"

#include "formats/results_float.h"

namespace arraycnv {

std::string QualityLine(const std::string& id, const Vector<float>& quality) {
    std::string line = id;
    line += '\t';
    AppendResultsFloat(line, quality[0]);
    line += '\t';
    AppendResultsFloat(line, quality[1]);
    line += '\n';
    return line;
}

}  // namespace arraycnv
