#ifndef ARRAYCNV_FORMATS_RESULTS_FILE_H
#define ARRAYCNV_FORMATS_RESULTS_FILE_H

#include <string>
#include <string_view>
#include <vector>

namespace arraycnv {

// Type codes of a results line.
inline constexpr int kHomozygousDeletionType = 0;
inline constexpr int kDeletionType = 1;
inline constexpr int kDuplicationType = 3;
// On X and Y the type is the call's copy number: 0, 1, 2 or 3 (three or more). 2 is a gain
// against a male's one copy (outside the pseudo-autosomal ranges, and on Y).
inline constexpr int kHaploidGainType = 2;

// One line of the caller's results file: 14 tab-separated fields, in file order.
struct ResultRow {
    std::string sample;
    int chr = 0;         // written N, X or Y, or chrN, chrX, chrY (store/chromosome_number.h)
    int firstIndex = 0;  // 1-based marker index within the chromosome
    int lastIndex = 0;   // 1-based, inclusive
    int markerCount = 0;
    int startPosition = 0;  // base pairs
    int endPosition = 0;
    int lengthBp = 0;
    std::string firstName;
    std::string lastName;
    int type = 0;  // kHomozygousDeletionType, kDeletionType, kDuplicationType (kHaploidGainType)
    float firstScore = 0.0f;
    float secondScore = 0.0f;
    std::string pValueText;  // as written ("0.01" on homozygous deletion lines)
    float pValue = 0.0f;
};

// The call's copy number, which every type code read from a results file is: 0 and 1 losses,
// 2 a gain of a male's one copy of X or Y, 3 three or more copies.
inline int CopyNumberOf(const ResultRow& row) { return row.type; }

// Reads a whole results file (no header; empty lines are skipped, a trailing carriage return
// is dropped). Throws InputError naming file and line when the file cannot be opened or a
// line is malformed: not 14 fields, a number that does not parse, a chromosome that
// ChromosomeNumberOfLabel does not know, an unknown type code (2 only on X and Y), or
// count/length fields that disagree with the indices and positions.
std::vector<ResultRow> ReadResultsFile(const std::string& path);

// One line of a results file (without its line end), checked as ReadResultsFile checks it;
// faults name source and lineNumber.
ResultRow ParseResultLine(std::string_view line, const std::string& source, long lineNumber);

}  // namespace arraycnv

#endif
