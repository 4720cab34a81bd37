#ifndef ARRAYCNV_MODEL_MARKER_MAP_LAYOUT_H
#define ARRAYCNV_MODEL_MARKER_MAP_LAYOUT_H

#include <string>
#include <string_view>

namespace arraycnv {

// A marker map file's columns are Name, Chr, Position and PFB, white-space separated; these
// name them in messages for the files that hold other columns.

// The refusal of a map whose first line is this header, or empty when its columns can be the
// map's. Refused: a SNP map export (a "GenTrain Score" column) that names no B-allele
// frequency column, and a header that names the chromosome or the position in another place
// than the map's second and third column. Headers of other names pass: their columns are read
// in the map's order.
std::string MapHeaderFault(std::string_view header);

// For a message on a line the map cannot read: the layout it reads, and the column names of
// its header when it has one (header empty: none).
std::string MapLayoutNote(std::string_view header);

}  // namespace arraycnv

#endif
