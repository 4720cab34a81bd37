#ifndef ARRAYCNV_EVALUATE_EVALUATE_OPTIONS_H
#define ARRAYCNV_EVALUATE_EVALUATE_OPTIONS_H

#include <optional>
#include <ostream>
#include <string>

namespace arraycnv {

struct EvaluateOptions {
    std::string truthPath;
    std::string resultsPath;
    std::string sampleListPath;  // empty: no null samples known
    std::optional<double> maxP;  // keep only calls with p-value <= maxP
    std::string tsvPath;
    std::string jsonPath;
    std::string sexesPath;  // the samples' sexes: figures by sex and chromosome group too
    // --mosaic-truth and --mosaic-calls: the mosaic events' scores instead of the CNVs'.
    std::string mosaicTruthPath;
    std::string mosaicCallsPath;
    bool help = false;
    bool version = false;
};

// Parses the command line. Throws UsageError on an unknown option, a missing or bad value,
// or (unless --help) a missing --truth or --results; with --mosaic-truth, a missing
// --mosaic-calls (--truth and --results are then not read).
EvaluateOptions ParseEvaluateOptions(int argc, char** argv);

// The help text.
void WriteEvaluateUsage(std::ostream& out);

}  // namespace arraycnv

#endif
