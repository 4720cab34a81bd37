#ifndef ARRAYCNV_APP_SAMPLE_RUNNER_H
#define ARRAYCNV_APP_SAMPLE_RUNNER_H

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/sex_check.h"
#include "app/sex_chromosome_calling.h"
#include "detect/sample_calling.h"
#include "hmm/hmm_calibration.h"
#include "hmm/likelihood_caller.h"
#include "mosaic/mosaic_caller.h"
#include "normalise/gc_adjustment.h"
#include "normalise/sample_qc.h"
#include "store/sample_list.h"

namespace arraycnv {

// What the likelihood caller of a --hmm run reads besides each sample's signals.
struct HmmPlan {
    HmmCalibration calibration;
    std::unique_ptr<LikelihoodReference> reference;
};

// What the mosaic caller of a --mosaic run reads besides each sample's signals.
struct MosaicPlan {
    MosaicMarkers markers;
    MosaicCallSettings settings;
    std::string path;  // the mosaic table, each sample's rows appended after its results
};

// What every sample of a run shares: the loaded reference and the calling settings.
struct RunPlan {
    const SampleReference& reference;
    int minLength;
    int chrid;
    const Vector<float>& pDelColumn;
    const Vector<float>& pDupColumn;
    bool refine = false;  // the refine mode's stages after the detectors
    const HmmPlan* hmm = nullptr;  // set: the likelihood caller's calls replace the rows
    const GcDesign* gcAdjust = nullptr;    // GC regression of the LRR before normalisation
    const QcMarkers* qcMarkers = nullptr;  // set when the QC table is written
    QcLimits qcLimits{};
    std::string qcPath{};                  // the QC table; empty: none
    PValueTails tails{};                   // --tail-pvalues: the chosen columns' tails
    const SexCheckPlan* sexCheck = nullptr;  // set with --qc, --sex or sexChromosomes
    // Set in a --reference run whose folder holds X or Y markers: they are called too, and
    // chrid may be kChromosomeX or kChromosomeY.
    const SexChromosomeCalling* sexChromosomes = nullptr;
    const MosaicPlan* mosaic = nullptr;  // set: each called sample's mosaic events
};

// A selected pair of the sample list with its 1-based pair number.
struct SampleJob {
    int number;
    SamplePair pair;
};

// Writes a sample's quality line: ID, LRR median and robust LRR SD, tab-separated, in the
// stream's default float format, then a line end with a flush.
void WriteQualityLine(std::ostream& out, const std::string& id, const Vector<float>& quality);

// Reads, normalises and calls one sample, writing its messages to err, its quality line to out
// and its result lines to lines, exactly as a run writes them; with plan.gcAdjust the LRR is
// GC-adjusted first. lrr and baf are the caller's scratch vectors. When plan.qcMarkers and
// qcRow are given, qcRow receives the sample's QC table row; when plan.mosaic and mosaicRows
// are given, mosaicRows receives its mosaic table rows (of chromosome plan.chrid only when
// set). Returns false when the sample
// file could not be read: it cannot be opened, is unusable (a bad header, a line of
// kMaxSampleLineLength bytes or more) or names no marker of the map. A file that names fewer
// than 90% of the map's markers is called, with a line on err that says so.
bool RunOneSample(const RunPlan& plan, const SampleJob& job, Vector<float>& lrr,
                  Vector<float>& baf, std::ostream& err, std::ostream& out, std::string& lines,
                  std::string* qcRow = nullptr, std::string* mosaicRows = nullptr);

// Runs every job on `threads` workers (1: in this thread, writing as it goes). Standard error,
// standard output and the results file receive exactly the bytes of a single-threaded run, in
// sample order; each sample's QC row is appended to plan.qcPath after its results, its mosaic
// rows to plan.mosaic->path; with
// progressLine, standard error gets one line of progress (SampleProgress) instead of each
// sample's messages. Returns the number of samples that could not be read.
int RunSamples(const RunPlan& plan, const std::vector<SampleJob>& jobs, int threads,
               const std::string& outPath, bool progressLine = false);

}  // namespace arraycnv

#endif
