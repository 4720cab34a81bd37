#ifndef ARRAYCNV_BUILDER_FOLDER_GC_MODEL_H
#define ARRAYCNV_BUILDER_FOLDER_GC_MODEL_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_io/checksum.h"

namespace arraycnv {

// GC covariates of a marker map: one or more columns of GC percent (0-100), each the GC
// content of a window around the marker, indexed like the map (genome-wide index); NaN where
// a marker has no value. Column 0 is the table's "GC" column, the common four-column layout's.
struct GcCovariates {
    std::vector<std::string> names;           // column names, "GC" first
    std::vector<std::vector<float>> percent;  // percent[k][g]

    int columns() const { return static_cast<int>(percent.size()); }
    bool empty() const { return percent.empty(); }
    // Markers with a value in every column: the ones a GC fit can use.
    int markersWithEveryColumn() const;
};

// Mean and sample standard deviation of a GC column's finite values, summed in double in
// marker order.
struct GcColumnSpread {
    double mean = 0.0;
    double sd = 0.0;
};

// The spread of a column whose values vary enough to regress on (SD above 1e-6); nothing for
// a column without spread: fewer than two values, or one GC percent at every marker.
std::optional<GcColumnSpread> UsableSpread(const std::vector<float>& column);

// What ReadGcTable met besides the rows it used.
struct GcTableCounts {
    int rows = 0;           // data rows read
    int matched = 0;        // rows whose marker the map holds
    int unknown = 0;        // rows whose marker the map does not hold (left out)
    int repeated = 0;       // rows of a marker already read (left out; the first row wins)
    int missingValues = 0;  // NA values among the matched rows
};

// The GC model file of a reference folder: beside the marker map, its ".pfb" replaced by
// ".gcmodel" (Illumina.550k.pfb -> Illumina.550k.gcmodel).
std::string GcModelPath(const std::string& markerMapPath);

// Reads a GC table: white-space separated fields Name, Chr, Position, then one or more GC
// percent columns, one marker per line. A first line whose Position is not an integer is the
// header and names the GC columns; without one they are "GC", "GC2", .... A GC value of NA,
// NaN or "." is missing. indexOf(name) gives a marker's index in the map (0 to markers - 1)
// or -1 when the map lacks it; map markers the table lacks get NaN. Throws InputError naming
// file, line and column on an unopenable file, a row with another field count than the first,
// a Position that is not an integer, a GC value that is not a number in [0, 100], or a table
// sharing no marker with the map.
// With digest, also takes the file's size and checksum as it is read.
GcCovariates ReadGcTable(const std::string& path, int markers,
                         const std::function<int(std::string_view)>& indexOf,
                         GcTableCounts* counts = nullptr, ContentDigest* digest = nullptr);

// ReadGcTable onto a list of marker names: index g is names[g].
GcCovariates ReadGcTableOfNames(const std::string& path, const std::vector<std::string>& names,
                                GcTableCounts* counts = nullptr);

class Intensity;

// ReadGcTable onto the store's marker map (genome-wide index chrStart[c] + marker index).
// With digest, also takes the file's size and checksum as it is read, for the reference
// folder's manifest.
GcCovariates ReadGcModel(const std::string& path, const Intensity& store,
                         GcTableCounts* counts = nullptr, ContentDigest* digest = nullptr);

// Writes a GC table with a header "Name\tChr\tPosition\t<names...>" and one tab-separated line
// per marker (GC percent with 3 decimals, NA for NaN). Throws InputError when it cannot write.
void WriteGcTable(const std::string& path, const std::vector<std::string>& name,
                  const std::vector<int>& chr, const std::vector<int>& pos, const GcCovariates& gc);

}  // namespace arraycnv

#endif
