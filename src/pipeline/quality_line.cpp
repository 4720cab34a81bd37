#include "pipeline/quality_line.h"

namespace arraycnv {

void WriteQualityLine(std::ostream& out, const std::string& id, const Vector<float>& quality) {
    out << id << '\t' << quality[0] << '\t' << quality[1] << std::endl;
}

}  // namespace arraycnv
