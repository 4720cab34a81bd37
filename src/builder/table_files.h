#ifndef ARRAYCNV_BUILDER_TABLE_FILES_H
#define ARRAYCNV_BUILDER_TABLE_FILES_H

#include <string>

#include "containers/matrix.h"
#include "containers/vector.h"

namespace arraycnv {

// Writes table row by row, one line per row, values tab-separated, each the shortest decimal
// text that reads back to the same float. Throws InputError when the file cannot be written.
void WriteTableFile(const std::string& path, const Matrix<float>& table);

// Writes values one per line, in the same number format. Throws InputError likewise.
void WriteValuesFile(const std::string& path, const Vector<float>& values);

}  // namespace arraycnv

#endif
