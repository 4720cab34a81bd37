#ifndef ARRAYCNV_APP_SAMPLE_RUNNER_H
#define ARRAYCNV_APP_SAMPLE_RUNNER_H

#include <string>
#include <vector>

#include "pipeline/sample_plan.h"
#include "formats/sample_list.h"

namespace arraycnv {

// What a file-driven run adds to the samples' shared plan.
struct RunPlan {
    SamplePlan sample;
    std::string qcPath{};  // the QC table, to which each sample's QC row is appended; empty: none
    std::string mosaicPath{};  // the mosaic table, likewise for each sample's mosaic rows
};

// A selected pair of the sample list with its 1-based pair number.
struct SampleJob {
    int number;
    SamplePair pair;
};

// Runs every job on `threads` workers (1: in this thread, writing as it goes): reads each
// sample file and calls the sample (CallOneSample), writing its messages to standard error,
// its quality line to standard output and its rows to the results file. A sample file that
// cannot be opened, is unusable (a bad header, a line of kMaxSampleLineLength bytes or more)
// or names no marker of the map is not read; one that names fewer than 90% of the map's
// markers is called, with a message that says so. Standard error, standard output and the
// results file receive exactly the bytes of a single-threaded run, in sample order; each
// sample's QC row is appended to plan.qcPath after its results, its mosaic rows to
// plan.mosaicPath; with progressLine, standard
// error gets one line of progress (SampleProgress) instead of each sample's messages. Returns
// the number of samples that could not be read.
int RunSamples(const RunPlan& plan, const std::vector<SampleJob>& jobs, int threads,
               const std::string& outPath, bool progressLine = false);

}  // namespace arraycnv

#endif
