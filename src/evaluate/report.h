#ifndef ARRAYCNV_EVALUATE_REPORT_H
#define ARRAYCNV_EVALUATE_REPORT_H

#include <optional>
#include <ostream>
#include <vector>

#include "evaluate/evaluation.h"

namespace arraycnv {

// The accuracy table for people: one block per class, one line per length bin and the total;
// ratios with three decimals, "-" where the denominator is 0. maxP, when set, is named in the
// heading.
void WriteAccuracyTable(std::ostream& out, const Evaluation& e, std::optional<double> maxP);

// The same figures as TSV: a header row, then one row per class and bin (bin "all" for the
// total); ratios with four decimals, "NA" where the denominator is 0.
void WriteAccuracyTsv(std::ostream& out, const Evaluation& e);

// The same figures as one JSON object: samples, null_samples, max_p (null when unset), and per
// class name an array of bins; ratios null where the denominator is 0.
void WriteAccuracyJson(std::ostream& out, const Evaluation& e, std::optional<double> maxP);

// The figures by sex after the accuracy table: a heading, then one line per sex, chromosome
// group and class (CN0, CN1, CN2, CN3+) and one with the group's sums over its classes
// ("all"): true CNVs, found, sensitivity, calls, correct, precision; "-" where the
// denominator is 0.
void WriteSexTable(std::ostream& out, const std::vector<SexGroupCounts>& table);

}  // namespace arraycnv

#endif
