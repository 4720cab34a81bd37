#ifndef ARRAYCNV_COHORT_BED_REGIONS_H
#define ARRAYCNV_COHORT_BED_REGIONS_H

#include <string>
#include <vector>

namespace arraycnv {

// One row of a BED file: 0-based start, end past its last base, and its name (fourth column,
// "" when the row has three).
struct BedRegion {
    int chr = 0;
    long long begin = 0;
    long long end = 0;
    std::string name;
    long line = 0;  // 1-based line of the file
};

// Reads the rows of a BED file (tab- or space-separated; empty, '#', "track" and "browser"
// lines skipped). Rows of contigs no results file can name (chrM, chr6_ssto_hap7, ...) are
// skipped too. Throws InputError naming the file and line when it cannot be opened, a row has
// fewer than 3 columns (4 with needName), or its start and end are not 0 <= start <= end.
std::vector<BedRegion> ReadBedRegions(const std::string& path, bool needName);

}  // namespace arraycnv

#endif
