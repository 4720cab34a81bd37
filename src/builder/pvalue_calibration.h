#ifndef ARRAYCNV_BUILDER_PVALUE_CALIBRATION_H
#define ARRAYCNV_BUILDER_PVALUE_CALIBRATION_H

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "containers/matrix.h"
#include "detect/chromosome_calling.h"
#include "detect/sample_calling.h"
#include "model/marker_map.h"
#include "tool/progress_bar.h"
#include "model/sample_signal.h"
#include "builder/null_genotypes.h"
#include "store/model_table_shapes.h"
#include "reference_folder/score_tail.h"

namespace arraycnv {

// How one chromosome of a sample is called: the detectors a calibrated table stands for.
using ChromosomeCaller = ChromosomeCalls (*)(const Vector<float>& lrr, const Vector<float>& baf,
                                             int minLen, const ChromosomeReference& ref);

// Per minimum length (column j: length j + 3), the highest stored score among the one-copy
// deletions (column 2) and among the duplications (column 3) the results writer would report
// (score >= 4); -1 when there is none.
struct ReportedMaxima {
    std::array<int, kMinLengths> deletion;
    std::array<int, kMinLengths> duplication;
};

// Normalises one sample's genome-wide lrr and baf in place, as the caller does, and, when it
// passes the quality gate, calls every chromosome at each minimum length with each of
// callers. Returns one entry per caller, in their order.
std::vector<ReportedMaxima> CallAtEveryMinLength(const SampleReference& ref, Vector<float>& lrr,
                                                 Vector<float>& baf,
                                                 const std::vector<ChromosomeCaller>& callers);

// kPValueRows x kMinLengths table from the null samples' maxima. Entry (i, j) is (n + 1) /
// (S + 1), n of the S samples reporting a call whose p-value row (PValueIndex) is at least
// i at minimum length j + 3; above the lowest score of a fitted upper tail (FitScoreTail over
// the column's best scores, beyond the last row too, with the scale pooled over the columns)
// it is the tail's P(best >= 4 + i/100) instead, so that small p-values go on falling below
// 1 / (S + 1). Each column is then made non-increasing down the rows.
Matrix<float> PValueTable(const std::vector<ReportedMaxima>& nulls, bool duplication);

// The upper tails PValueTable fits, one per column (minimum length j + 3), the scale pooled:
// what the tail file beside the table holds, so that a caller can give a p-value from a
// call's own score rather than from its table row.
std::vector<ScoreTail> PValueTails(const std::vector<ReportedMaxima>& nulls, bool duplication);

// Null-sample settings of a calibration.
struct CalibrationSettings {
    int nullSamples = 100;
    std::uint64_t seed = 1;  // null sample s draws from Rng::ForStream(seed, s)
    int threads = 1;
    SampleSettings signal;
};

// Sees null sample s's signals as simulated, before normalisation; called from the worker
// that simulated them, once per sample.
using RawNullSample =
    std::function<void(int sample, const std::vector<float>& lrr, const std::vector<float>& baf)>;

// Simulates settings.nullSamples null samples (copy number 2 everywhere, genotypes from
// nulls, signals in map order) on `threads` workers and hands each to visit, from the worker
// that simulated it. Null sample s draws from Rng::ForStream(settings.seed, s) whatever the
// thread count.
void SimulateNullSamples(const MarkerMap& map, const NullGenotypes& nulls,
                         const CalibrationSettings& settings, ProgressBar& progress,
                         const RawNullSample& visit);

// Calls settings.nullSamples simulated null samples (copy number 2 everywhere, genotypes from
// nulls, signals in map order, which must be the store's marker order) on `threads` workers,
// each sample with every caller, so all calling modes are calibrated on the same samples;
// rawSample, when set, sees each sample's signals too. The result does not depend on the
// thread count: per caller, the maxima in sample order.
std::vector<std::vector<ReportedMaxima>> CallNullSamples(
    const SampleReference& ref, const MarkerMap& map, const NullGenotypes& nulls,
    const CalibrationSettings& settings, const std::vector<ChromosomeCaller>& callers,
    ProgressBar& progress, const RawNullSample& rawSample = {});

}  // namespace arraycnv

#endif
