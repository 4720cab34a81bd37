#ifndef ARRAYCNV_PIPELINE_QUALITY_LINE_H
#define ARRAYCNV_PIPELINE_QUALITY_LINE_H

#include <ostream>
#include <string>

#include "containers/vector.h"

namespace arraycnv {

// Writes a sample's quality line: ID, LRR median and robust LRR SD, tab-separated, in the
// stream's default float format, then a line end with a flush.
void WriteQualityLine(std::ostream& out, const std::string& id, const Vector<float>& quality);

}  // namespace arraycnv

#endif
