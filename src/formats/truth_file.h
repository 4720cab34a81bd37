#ifndef ARRAYCNV_FORMATS_TRUTH_FILE_H
#define ARRAYCNV_FORMATS_TRUTH_FILE_H

#include <string>
#include <vector>

namespace arraycnv {

// One planted CNV of a simulated sample. Marker indices are 1-based within the chromosome,
// as in the results file, so calls and truth compare without the marker map.
struct TruthCnv {
    std::string sample;
    int chr = 0;  // store/chromosome_number.h: X and Y written as X and Y
    std::string firstName;
    std::string lastName;
    int startPosition = 0;  // base pairs
    int endPosition = 0;
    int copyNumber = 2;
    int firstIndex = 0;
    int lastIndex = 0;  // inclusive

    int markers() const { return lastIndex - firstIndex + 1; }
};

// Header line of a truth file (tab-separated column names, no line end).
extern const char* const kTruthHeader;

// Writes a header line, then one tab-separated line per CNV in the header's column order.
// Throws InputError naming the file when it cannot be written.
void WriteTruthFile(const std::string& path, const std::vector<TruthCnv>& cnvs);

// Reads a truth file: a header naming at least the columns of kTruthHeader (in any order,
// other columns ignored), then tab-separated lines; empty lines are skipped. Throws InputError
// naming file and line for a missing column, a wrong field count, a bad number, an unknown
// chromosome, a copy number below 0 (or of 2 on an autosome), or indices/positions out of
// order.
std::vector<TruthCnv> ReadTruthFile(const std::string& path);

}  // namespace arraycnv

#endif
