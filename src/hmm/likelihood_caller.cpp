/*
 * Calls CNVs of a sample by fitting a copy-number path per chromosome, cutting it into segments
 * and scoring each against two copies. Calling adds another caller's spans as candidates, drops
 * those too likely by chance under the calibration, and keeps the strongest where calls overlap.
 * The null-genome scan shares the fit and the scoring but returns raw LLRs, from which that
 * calibration is fitted, so a change to the scoring calls for fitting it again. One fit object is
 * refilled for each chromosome, so its segments and scores belong to the latest fit.
 */
#include "hmm/likelihood_caller.h"

#include <algorithm>
#include <cmath>

#include "detect/strongest_disjoint.h"
#include "hmm/emissions.h"
#include "hmm/path_fit.h"
#include "hmm/sample_noise.h"
#include "hmm/viterbi.h"
#include "formats/results_file.h"

namespace arraycnv {
namespace {

// Homozygous and one-copy deletions count as one direction, both for overlaps and for the
// calibration.
bool IsDeletionType(int type) { return type != kDuplicationType; }

// One chromosome's fit, and the calls its path gives.
struct ChromosomeFit : PathFit {
    // Must run before segments and score. The range passed on is genome-wide, while the path and
    // the spans count from the chromosome's first marker.
    void fit(const LikelihoodReference& reference, SampleEmissions& emissions, const float* lrr,
             const float* baf, int chr) {
        const HmmMarkers& markers = reference.markers();
        PathFit::fit(emissions, lrr, baf, markers.chrStart[chr], markers.chrStart[chr + 1],
                     reference.transitions());
    }

    // Runs of at least kShortestSegment markers in one CNV state class: no copy, one copy,
    // or three and four copies together.
    std::vector<MarkerSpan> segments(int chr) const {
        std::vector<MarkerSpan> out;
        const int n = static_cast<int>(path.size());
        // Each pass consumes one whole run. For states CN2 CN1 CN1 CN1 CN2 the second pass has i =
        // 1 and j = 4, which is the inclusive span 1 to 3, kept if long enough. CN3 and CN4 side
        // by side form one run, but CN0 next to CN1 splits into two.
        for (int i = 0; i < n;) {
            const int type = SegmentType(path[i]);
            int j = i + 1;
            while (j < n && SegmentType(path[j]) == type) ++j;
            if (type >= 0 && j - i >= kShortestSegment)
                out.push_back(MarkerSpan{chr, i, j - 1, type});
            i = j;
        }
        return out;
    }

    // The span's best type of its direction and its LLR against the better two-copy state.
    void score(MarkerSpan& span, double& llr) const {
        const StateValues l = over(span.first, span.last);
        // LOH shares one copy's BAF term, so measuring against the better of the two keeps a
        // homozygous stretch with ordinary LRR from passing as a deletion on its BAF alone.
        const double twoCopies = std::max(l[kCN2], l[kLOH]);
        if (IsDeletionType(span.type)) {
            // May switch a span between the two deletion types, but never its direction; a tie
            // goes to one copy.
            span.type = l[kCN0] > l[kCN1] ? kHomozygousDeletionType : kDeletionType;
            llr = (span.type == kHomozygousDeletionType ? l[kCN0] : l[kCN1]) - twoCopies;
        } else {
            // Four copies count only where they beat three by more than the penalty; the type
            // stays duplication either way.
            llr = std::max(l[kCN3], l[kCN4] - kFourCopyPenalty) - twoCopies;
        }
    }

    // Two copies and LOH both give -1, so they merge into one run that segments never reports.
    static int SegmentType(std::uint8_t state) {
        switch (state) {
            case kCN0:
                return kHomozygousDeletionType;
            case kCN1:
                return kDeletionType;
            case kCN3:
            case kCN4:
                return kDuplicationType;
            default:
                return -1;
        }
    }
};

// Both ends are inclusive: 10-20 and 20-30 overlap, 10-20 and 21-30 do not.
bool Overlap(const MarkerSpan& a, const MarkerSpan& b) {
    return a.chr == b.chr && a.first <= b.last && b.first <= a.last;
}

// Keeps the strongest of overlapping calls; among equals the earlier candidate.
std::vector<HmmCall> StrongestDisjointCalls(const std::vector<HmmCall>& candidates) {
    return StrongestDisjoint(
        candidates, [](const HmmCall& call) { return call.llr; },
        [](const HmmCall& a, const HmmCall& b) { return Overlap(a.span, b.span); },
        [](const HmmCall& a, const HmmCall& b) {
            return a.span.chr != b.span.chr ? a.span.chr < b.span.chr : a.span.first < b.span.first;
        });
}

}  // namespace

std::vector<HmmCall> CallSampleLikelihood(const LikelihoodReference& reference, const float* lrr,
                                          const float* baf, int chrid, int minMarkers,
                                          const std::vector<MarkerSpan>& otherCalls,
                                          const HmmCalibration& calibration) {
    // Measures the noise here; a caller that already holds the sample's noise can use the other
    // overload directly.
    return CallSampleLikelihood(reference, MeasureSampleNoise(reference.markers(), lrr, baf, chrid),
                                lrr, baf, chrid, minMarkers, otherCalls, calibration);
}

std::vector<HmmCall> CallSampleLikelihood(const LikelihoodReference& reference,
                                          const SampleNoise& noise, const float* lrr,
                                          const float* baf, int chrid, int minMarkers,
                                          const std::vector<MarkerSpan>& otherCalls,
                                          const HmmCalibration& calibration) {
    const HmmMarkers& markers = reference.markers();
    std::vector<HmmCall> kept;
    // A sample whose noise could not be modelled gets no calls, which looks the same to the caller
    // as a sample without CNVs.
    if (!noise.callable) return kept;
    // minMarkers can raise the shortest length but not lower it below kShortestSegment.
    const int shortest = std::max(minMarkers, kShortestSegment);
    ChromosomeFit fit;
    // Built once per sample, because the BAF terms it fills in as needed are reused across
    // chromosomes.
    SampleEmissions emissions(markers, reference.frequencies(), noise);
    for (int c = 1; c <= markers.autosomes(); ++c) {
        if (!IsCalledChromosome(c, chrid) || markers.chrStart[c + 1] == markers.chrStart[c])
            continue;
        fit.fit(reference, emissions, lrr, baf, c);
        std::vector<MarkerSpan> candidates = fit.segments(c);
        // Taken before other calls are appended, so each of those is compared with the path's own
        // segments only. Two of them may overlap each other; the choice of the strongest settles
        // that.
        const std::size_t segmentCount = candidates.size();
        const int n = markers.chrStart[c + 1] - markers.chrStart[c];
        for (const MarkerSpan& other : otherCalls) {
            // A span reaching outside the chromosome must not get to score, which looks up its
            // markers in the fit.
            if (other.chr != c || other.first < 0 || other.last >= n || other.first > other.last)
                continue;
            bool free = true;
            // Only an overlap in the same direction rules the other call out: a duplication lying
            // over a path deletion still competes on its LLR.
            for (std::size_t s = 0; s < segmentCount && free; ++s)
                free = !(IsDeletionType(candidates[s].type) == IsDeletionType(other.type) &&
                         Overlap(candidates[s], other));
            if (free) candidates.push_back(other);
        }
        std::vector<HmmCall> scored;
        // Copied, because score may rewrite the type.
        for (MarkerSpan span : candidates) {
            if (span.last - span.first + 1 < shortest) continue;
            double llr = 0.0;
            fit.score(span, llr);
            const DirectionCalibration& direction = IsDeletionType(span.type)
                                                        ? calibration.deletion
                                                        : calibration.duplication;
            // Uses the marker count of the sample's noise, not this chromosome's, so the limit
            // applies to the whole scan.
            const double expected = ExpectedNullCalls(direction, noise.finiteMarkers, llr);
            if (expected <= kMostExpected) scored.push_back(HmmCall{span, llr, expected});
        }
        // Overlaps can only occur within a chromosome, so choosing here is enough, and the result
        // stays in chromosome order.
        for (const HmmCall& call : StrongestDisjointCalls(scored)) kept.push_back(call);
    }
    return kept;
}

NullGenomeSegments NullGenomeLikelihoods(const LikelihoodReference& reference, const float* lrr,
                                         const float* baf) {
    const HmmMarkers& markers = reference.markers();
    NullGenomeSegments out;
    const SampleNoise noise = MeasureSampleNoise(markers, lrr, baf, 0);
    // Returns zero markers and no segments, so such a genome adds nothing to either side of the
    // fitted rate.
    if (!noise.callable) return out;
    out.markers = noise.finiteMarkers;
    ChromosomeFit fit;
    SampleEmissions emissions(markers, reference.frequencies(), noise);
    for (int c = 1; c <= markers.autosomes(); ++c) {
        if (markers.chrStart[c + 1] == markers.chrStart[c]) continue;
        fit.fit(reference, emissions, lrr, baf, c);
        // No strongest-of-overlapping step is needed: runs of one path cannot overlap.
        for (MarkerSpan span : fit.segments(c)) {
            double llr = 0.0;
            fit.score(span, llr);
            // Keeps each excess that FitHmmCalibration sums at zero or above.
            if (llr < kCalibrationFloor) continue;
            (IsDeletionType(span.type) ? out.deletion : out.duplication).push_back(llr);
        }
    }
    return out;
}

}  // namespace arraycnv
