#ifndef ARRAYCNV_EVALUATE_EVALUATE_OPTIONS_H
#define ARRAYCNV_EVALUATE_EVALUATE_OPTIONS_H

#include <optional>
#include <string>

#include "cli/option_table.h"

namespace arraycnv {

// Everything arraycnv-evaluate reads from its command line.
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

// The options of arraycnv-evaluate, bound to options (which must outlive the table). A bad
// --max-p throws UsageError while parsing.
OptionTable EvaluateOptionTable(EvaluateOptions& options);

// The usage line and summary --help starts with.
std::string EvaluateUsageLine();

// Checks what no single option can: --mosaic-truth and --mosaic-calls given together, and
// without them --truth and --results (which the mosaic scores do not read). Throws
// UsageError with the first fault.
void Validate(const EvaluateOptions& options);

}  // namespace arraycnv

#endif
