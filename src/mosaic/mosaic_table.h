#ifndef ARRAYCNV_MOSAIC_MOSAIC_TABLE_H
#define ARRAYCNV_MOSAIC_MOSAIC_TABLE_H

#include <string>
#include <vector>

#include "mosaic/mosaic_caller.h"

namespace arraycnv {

// The mosaic table's header line, with its line end: the column names
// sample chr arm start end markers het_markers type cell_fraction bdev lrr_shift lod
// false_call_rate, tab-separated.
std::string MosaicTableHeader();

// Appends one line per event of sample to out, in the header's columns: integers in decimal,
// cell_fraction with 3 decimals, bdev and lrr_shift with 4, lod with 2 (fixed notation),
// false_call_rate with 3 significant digits (%.3g), NA where it is negative.
void AppendMosaicRows(std::string& out, const std::string& sample,
                      const std::vector<MosaicEvent>& events);

// One row of a mosaic table.
struct MosaicTableRow {
    std::string sample;
    MosaicEvent event;
};

// Reads a mosaic table as AppendMosaicRows writes it, after MosaicTableHeader, or one of
// the earlier tables without the false_call_rate column (read as -1, as is NA). Throws
// InputError naming file and line on another header, a wrong field count, a bad number or an
// unknown type.
std::vector<MosaicTableRow> ReadMosaicTable(const std::string& path);

}  // namespace arraycnv

#endif
