#ifndef ARRAYCNV_BUILDER_FOLDER_SCORE_TAIL_H
#define ARRAYCNV_BUILDER_FOLDER_SCORE_TAIL_H

#include <string>
#include <string_view>
#include <vector>

namespace arraycnv {

// An exponential upper tail of the null samples' best scores, fitted over the highest of
// them: P(best >= x) = thresholdP * exp(-(x - threshold) / scale) for x above threshold.
// The exponential is the generalised Pareto tail with shape 0: its one parameter has a
// closed-form estimate that a few dozen scores pin down, where the shape of a Pareto fit
// would swing from run to run. On scores whose tail is lighter (or ends), as the segment
// scores' does, it errs on the side of larger p-values.
struct ScoreTail {
    double threshold = 0.0;   // the lowest of the k top scores
    double thresholdP = 1.0;  // (k + 1) / (S + 1): k of S samples reach threshold
    double excessSum = 0.0;   // of the k - 1 higher scores over threshold (not in tail files)
    int excesses = 0;         // k - 1 (not in tail files)
    double scale = 0.0;       // mean excess: excessSum / excesses, or a pooled one
    bool fitted = false;      // false when too few scores or no spread: use the counts
};

// P(best >= score) under tail, for score above tail.threshold; never below kTailPFloor.
double TailP(const ScoreTail& tail, double score);

// Smallest p-value a tail gives, so that the tables stay normal single-precision numbers.
inline constexpr double kTailPFloor = 1e-30;

// A p-value table's tails are kept beside it, in the table's path with this added.
inline constexpr const char* kScoreTailSuffix = ".tail";

// The text of a tail file: a '#' header line, then one line per table column, the first for
// minimum length firstMinLength: minimum length, fitted (1 or 0), threshold, thresholdP and
// scale, tab-separated, the numbers in the shortest form that reads back to the same double.
std::string ScoreTailText(const std::vector<ScoreTail>& tails, int firstMinLength);

// Writes ScoreTailText to path; InputError naming it when it cannot be written.
void WriteScoreTailFile(const std::string& path, const std::vector<ScoreTail>& tails,
                        int firstMinLength);

// Reads the tails of a tail file's text (path only names it in messages): column k stands for
// minimum length firstMinLength + k. A line that is not five such fields, minimum lengths out
// of order, or a fitted tail without a positive scale and a thresholdP in (0, 1] is an
// InputError naming the file and line.
std::vector<ScoreTail> ParseScoreTails(std::string_view text, const std::string& path,
                                       int firstMinLength);

// ParseScoreTails of the file at path; a file that cannot be opened is an InputError naming it.
std::vector<ScoreTail> ReadScoreTailFile(const std::string& path, int firstMinLength);

}  // namespace arraycnv

#endif
