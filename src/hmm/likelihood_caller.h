#ifndef ARRAYCNV_HMM_LIKELIHOOD_CALLER_H
#define ARRAYCNV_HMM_LIKELIHOOD_CALLER_H

#include <cmath>
#include <utility>
#include <vector>

#include "hmm/frequency_classes.h"
#include "hmm/hmm_calibration.h"
#include "hmm/hmm_markers.h"
#include "hmm/viterbi.h"

namespace arraycnv {

// Markers first..last (0-based within chromosome chr, inclusive) called with a results type
// (0: no copy, 1: one copy, 3: gain).
struct MarkerSpan {
    int chr = 0;
    int first = 0;
    int last = 0;
    int type = 0;
};

// A call of the likelihood caller: its span and type, its log-likelihood ratio against two
// copies and the expected number of null calls of its direction per genome at least as strong.
struct HmmCall {
    MarkerSpan span;
    double llr = 0.0;
    double expected = 0.0;
};

// Segments shorter than this are never candidates.
inline constexpr int kShortestSegment = 3;
// Calls expected more often than this per null genome are dropped.
inline constexpr double kMostExpected = 0.03;
// A gain scored as four copies pays the prior odds of four against three copies.
inline const double kFourCopyPenalty = std::log(1.25e-5 / 1e-6);

// The calibration's null genomes are searched with the chances of entering a CNV raised so.
inline constexpr double kCalibrationEntryScale = 100.0;

// What the likelihood caller reads of a run's reference besides the calibration: the markers,
// their frequency classes and the transition matrices between them (with the chances of
// entering a CNV multiplied by entryScale), worked out once per run and shared by its samples.
class LikelihoodReference {
public:
    explicit LikelihoodReference(HmmMarkers markers, double entryScale = 1.0)
        : markers_(std::move(markers)),
          frequencies_(markers_),
          transitions_(markers_, Transitions(entryScale)) {}
    // A reference of parts worked out before, as the constructor above works them out.
    LikelihoodReference(HmmMarkers markers, FrequencyClasses frequencies,
                        TransitionTable transitions)
        : markers_(std::move(markers)),
          frequencies_(std::move(frequencies)),
          transitions_(std::move(transitions)) {}

    const HmmMarkers& markers() const { return markers_; }
    const FrequencyClasses& frequencies() const { return frequencies_; }
    const TransitionTable& transitions() const { return transitions_; }

private:
    HmmMarkers markers_;
    FrequencyClasses frequencies_;
    TransitionTable transitions_;
};

// The likelihood caller on one sample's raw lrr and baf (genome-wide, store order), on
// every autosome of the markers (chrid 0) or only chrid. Candidates are the most likely path's CNV
// segments and each of otherCalls that shares no marker with a segment of its direction; those
// of at least minMarkers markers expected at most 0.03 times per null genome are kept, the
// stronger of two overlapping ones winning. Calls in (chromosome, first marker) order; none
// for a sample that fails the quality gate or has no LRR.
std::vector<HmmCall> CallSampleLikelihood(const LikelihoodReference& reference, const float* lrr,
                                          const float* baf, int chrid, int minMarkers,
                                          const std::vector<MarkerSpan>& otherCalls,
                                          const HmmCalibration& calibration);

// For the calibration: the path's segments of one null genome, kept from kCalibrationFloor
// on, by direction; reference is made with kCalibrationEntryScale.
NullGenomeSegments NullGenomeLikelihoods(const LikelihoodReference& reference, const float* lrr,
                                         const float* baf);

}  // namespace arraycnv

#endif
