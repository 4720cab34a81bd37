#ifndef ARRAYCNV_PIPELINE_QUALITY_LINE_H
#define ARRAYCNV_PIPELINE_QUALITY_LINE_H

#include <string>

#include "containers/vector.h"

namespace arraycnv {

// A sample's quality line: ID, LRR median and robust LRR SD (quality[0], quality[1]),
// tab-separated, in a stream's default float format (six significant digits, "nan"), then a
// line end.
std::string QualityLine(const std::string& id, const Vector<float>& quality);

}  // namespace arraycnv

#endif
