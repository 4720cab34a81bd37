#ifndef ARRAYCNV_STORE_RESULTS_FILE_H
#define ARRAYCNV_STORE_RESULTS_FILE_H

#include <string>
#include <vector>

namespace arraycnv {

// Type codes of a results line.
inline constexpr int kHomozygousDeletionType = 0;
inline constexpr int kDeletionType = 1;
inline constexpr int kDuplicationType = 3;

// One line of the caller's results file: 14 tab-separated fields, in file order.
struct ResultRow {
    std::string sample;
    int chr = 0;  // written N, or chrN by a reference from a chr-labelled map
    int firstIndex = 0;  // 1-based marker index within the chromosome
    int lastIndex = 0;   // 1-based, inclusive
    int markerCount = 0;
    int startPosition = 0;  // base pairs
    int endPosition = 0;
    int lengthBp = 0;
    std::string firstName;
    std::string lastName;
    int type = 0;  // kHomozygousDeletionType, kDeletionType or kDuplicationType
    float firstScore = 0.0f;
    float secondScore = 0.0f;
    std::string pValueText;  // as written ("0.01" on homozygous deletion lines)
    float pValue = 0.0f;
};

// Reads a whole results file (no header; empty lines are skipped, a trailing carriage return
// is dropped). Throws InputError naming file and line when the file cannot be opened or a
// line is malformed: not 14 fields, a number that does not parse (the chromosome may be
// written N or chrN), an unknown type code, or
// count/length fields that disagree with the indices and positions.
std::vector<ResultRow> ReadResultsFile(const std::string& path);

}  // namespace arraycnv

#endif
