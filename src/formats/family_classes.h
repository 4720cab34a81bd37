#ifndef ARRAYCNV_FORMATS_FAMILY_CLASSES_H
#define ARRAYCNV_FORMATS_FAMILY_CLASSES_H

#include <string>
#include <vector>

namespace arraycnv {

// The class arraycnv-family gave one call of a child: the call as in the results file
// (sample, chromosome, 1-based first and last marker index, type code) and its class.
struct FamilyClass {
    std::string sample;
    int chr = 0;
    int firstIndex = 0;
    int lastIndex = 0;
    int type = 0;
    std::string callClass;  // inherited-father, ..., untestable
};

// Reads the rows of an arraycnv-family table: a tab-separated header naming at least the
// columns child, chr, first_index, last_index, type and class (others ignored), then one row
// per call; empty lines and lines starting with '#' that have another field count than the
// header (the summary block, comments) are skipped, so that the row of a child whose ID
// starts with '#' is read. Throws
// InputError naming file and line for an unopenable file, a missing column, a wrong field
// count or a bad number.
std::vector<FamilyClass> ReadFamilyClasses(const std::string& path);

}  // namespace arraycnv

#endif
