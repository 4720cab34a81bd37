#ifndef ARRAYCNV_EVALUATE_MOSAIC_EVALUATION_H
#define ARRAYCNV_EVALUATE_MOSAIC_EVALUATION_H

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "mosaic/mosaic_table.h"
#include "formats/mosaic_truth.h"

namespace arraycnv {

// Share of a planted event's length that one call must cover for the event to be found.
inline constexpr double kMosaicCoverage = 0.8;

// Figures of the planted events of one type, length and cell fraction.
struct MosaicGroupScore {
    std::string type;
    int lengthBp = 0;  // end - start + 1 of the truth rounded to 100 kb
    double fraction = 0.0;
    int events = 0;
    int found = 0;      // covered to kMosaicCoverage by one call of the sample and chromosome
    int typeRight = 0;  // of the found, the call's type is the truth's (roh for cnloh at 1)
    double medianFractionError = 0.0;  // of the found, median |call - truth cell fraction|
};

struct MosaicScore {
    std::vector<MosaicGroupScore> groups;  // by type, then length, then fraction
    int calls = 0;
    int falseCalls = 0;        // calls that overlap no planted event of their sample and chromosome
    int eventFreeSamples = 0;  // samples of the list without a planted event (0 without a list)
    int callsInEventFreeSamples = 0;
};

// Scores calls against truth; with samples, only the listed samples count, and those without
// a planted event are the event-free ones.
MosaicScore ScoreMosaicCalls(const std::vector<MosaicTruthRow>& truth,
                             const std::vector<MosaicTableRow>& calls,
                             const std::optional<std::set<std::string>>& samples);

// The score as a table for people; as TSV, one line per group after a header.
void WriteMosaicScore(std::ostream& out, const MosaicScore& score);
void WriteMosaicScoreTsv(std::ostream& out, const MosaicScore& score);

}  // namespace arraycnv

#endif
