#include "pipeline/quality_line.h"

#include "detect/float_text.h"

namespace arraycnv {

std::string QualityLine(const std::string& id, const Vector<float>& quality) {
    std::string line = id;
    line += '\t';
    AppendFloatText(line, quality[0]);
    line += '\t';
    AppendFloatText(line, quality[1]);
    line += '\n';
    return line;
}

}  // namespace arraycnv
