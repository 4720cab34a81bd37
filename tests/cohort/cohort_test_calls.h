/*
 * Builds calls file lines in both formats from marker numbers and runs the cohort tool on them.
 * ResultsLine and TableLine place marker i at base 1000 * i, so equal marker ranges give equal
 * positions in either format and tests can compare calls across them.
 */
#ifndef ARRAYCNV_TESTS_COHORT_COHORT_TEST_CALLS_H
#define ARRAYCNV_TESTS_COHORT_COHORT_TEST_CALLS_H

#include <string>

#include "support/test_files.h"

namespace arraycnv::testing {

inline const std::string kCohortTool = std::string(ARRAYCNV_BIN_DIR) + "/cohort/arraycnv-cohort";

// A results line of markers first..last (1-based) of chromosome chr, marker i at 1000 * i.
inline std::string ResultsLine(const std::string& id, const std::string& chr, int first, int last,
                               int type, const std::string& score = "9",
                               const std::string& p = "0.001") {
    // Markers 10 to 19 give 10 markers, bases 10000 to 19000 and a length of 9001, as both ends
    // count. The score fills two fields, which makes 14 in all.
    return id + "\t" + chr + "\t" + std::to_string(first) + "\t" + std::to_string(last) + "\t" +
           std::to_string(last - first + 1) + "\t" + std::to_string(1000 * first) + "\t" +
           std::to_string(1000 * last) + "\t" + std::to_string(1000 * (last - first) + 1) + "\tm" +
           std::to_string(first) + "\tm" + std::to_string(last) + "\t" + std::to_string(type) +
           "\t" + score + "\t" + score + "\t" + p + "\n";
}

inline const std::string kCallsTableHeader =
    "sample\tchr\tstart\tend\tmarkers\tfirst_marker\tlast_marker\ttype\tcn\tscore\tp\tqual\tqc\n";

// A calls table row of the same markers.
inline std::string TableLine(const std::string& id, const std::string& chr, int first, int last,
                             int cn, const std::string& qual = "30",
                             const std::string& qc = "pass") {
    // Only 0 and 1 copies are losses here; a cn of 2 would also be labelled dup.
    const char* type = cn == 0 ? "homdel" : cn < 2 ? "del" : "dup";
    return id + "\t" + chr + "\t" + std::to_string(1000 * first) + "\t" +
           std::to_string(1000 * last) + "\t" + std::to_string(last - first + 1) + "\tm" +
           std::to_string(first) + "\tm" + std::to_string(last) + "\t" + type + "\t" +
           std::to_string(cn) + "\t9\t0.001\t" + qual + "\t" + qc + "\n";
}

// Runs arraycnv-cohort with arguments in dir.
inline CommandResult RunCohort(const std::string& arguments, const std::string& dir) {
    // Arguments are split at spaces, and relative file names in them are looked up in dir.
    return RunCommand(kCohortTool + " " + arguments, dir);
}

}  // namespace arraycnv::testing

#endif
