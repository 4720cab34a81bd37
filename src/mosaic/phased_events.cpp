#include "mosaic/phased_events.h"

#include <cmath>

namespace arraycnv {
namespace {

constexpr double kFineStep = 0.0005;

// Log-likelihood of the aligned deviations z at mean d.
double LogLikelihood(const PhasedDeviationModel& model, const std::vector<float>& z, double d) {
    double sum = 0.0;
    for (const float v : z) sum += model.logLikelihood(v, d);
    return sum;
}

// The deviation of greatest likelihood of the aligned deviations z: the best of 0 and the
// segmentation's deviations, then steps of kFineStep between its neighbours. Its log10
// likelihood ratio against d = 0 in lod.
double FitAlignedDeviation(const PhasedDeviationModel& model, const std::vector<float>& z,
                           double& lod) {
    std::vector<double> sums(kPhasedDeviationCount + 1, 0.0);
    for (const float v : z) {
        const double* emission = model.stateLogLikelihoods(v);
        for (int k = 0; k <= kPhasedDeviationCount; ++k)
            sums[static_cast<std::size_t>(k)] += emission[k];
    }
    int bestState = 0;
    for (int k = 1; k <= kPhasedDeviationCount; ++k)
        if (sums[static_cast<std::size_t>(k)] > sums[static_cast<std::size_t>(bestState)])
            bestState = k;
    auto deviation = [](int k) {
        return k == 0 ? 0.0 : kPhasedDeviations[static_cast<std::size_t>(k - 1)];
    };
    const double low = deviation(std::max(bestState - 1, 0));
    const double high = deviation(std::min(bestState + 1, kPhasedDeviationCount));
    const double none = LogLikelihood(model, z, 0.0);
    double bestD = 0.0, best = none;
    for (int step = 0; low + step * kFineStep <= high + 1e-9; ++step) {
        const double d = low + step * kFineStep;
        const double value = LogLikelihood(model, z, d);
        if (value > best) {
            best = value;
            bestD = d;
        }
    }
    lod = (best - none) / std::log(10.0);
    return bestD;
}

// The aligned deviations of seq's markers [run.first, run.last], by the path's signs.
void AlignRun(const PhasedSequence& seq, const std::vector<std::int8_t>& sign,
              const DeviationRun& run, std::vector<float>& z) {
    z.clear();
    for (int t = run.first; t <= run.last; ++t)
        z.push_back(seq.y[static_cast<std::size_t>(t)] * sign[static_cast<std::size_t>(t)]);
}

// The stretch of gain[0, n) whose sum is greatest (at least its best marker).
DeviationRun BestStretch(const std::vector<double>& gain) {
    DeviationRun best{0, 0}, current{0, 0};
    double bestSum = gain.empty() ? 0.0 : gain[0], sum = 0.0;
    for (int t = 0; t < static_cast<int>(gain.size()); ++t) {
        if (sum <= 0.0) {
            sum = 0.0;
            current.first = t;
        }
        sum += gain[static_cast<std::size_t>(t)];
        if (sum > bestSum) {
            bestSum = sum;
            best = {current.first, t};
        }
    }
    return best;
}

// Each run cut, twice, to the stretch of greatest gain at its own fitted deviation against
// none: the path slips into the lowest deviations beside a weak event, which cost little per
// marker there, and so runs past its ends and dilutes its deviation. Only the ends are cut:
// inside, where the path changes haplotype late at a switch error, the markers between
// cost the event but are still of it.
std::vector<DeviationRun> TrimRuns(const PhasedDeviationModel& model, const PhasedSequence& seq,
                                   const std::vector<std::int8_t>& sign,
                                   std::vector<DeviationRun> runs) {
    std::vector<float> z;
    std::vector<double> gain;
    for (int pass = 0; pass < 2; ++pass)
        for (DeviationRun& run : runs) {
            AlignRun(seq, sign, run, z);
            double lod;
            const double d = FitAlignedDeviation(model, z, lod);
            gain.clear();
            for (const float v : z)
                gain.push_back(model.logLikelihood(v, d) - model.logLikelihood(v, 0.0));
            const DeviationRun part = BestStretch(gain);
            run = {run.first + part.first, run.first + part.last};
        }
    return runs;
}

// The marker from `from` towards `to` (by step, +1 or -1) where the gain at deviation d of
// the signed deviations turned by edge, summed from `from`, is greatest, if above 0; else
// from - step.
int BestEnd(const PhasedDeviationModel& model, const PhasedSequence& seq, double d, int edge,
            int from, int to, int step) {
    double sum = 0.0, best = 0.0;
    int end = from - step;
    for (int t = from; step > 0 ? t <= to : t >= to; t += step) {
        const double z = seq.y[static_cast<std::size_t>(t)] * edge;
        sum += model.logLikelihood(z, d) - model.logLikelihood(z, 0.0);
        if (sum > best) {
            best = sum;
            end = t;
        }
    }
    return end;
}

// Each run grown outwards, up to its neighbours, to where its gain beyond its ends is
// greatest, the markers beyond taken on the haplotype of its end (their signs set so): the
// path enters and leaves a weak event where its evidence has paid for the entry, short of
// its ends.
void GrowRuns(const PhasedDeviationModel& model, const PhasedSequence& seq,
              std::vector<std::int8_t>& sign, std::vector<DeviationRun>& runs) {
    const int n = static_cast<int>(seq.y.size());
    std::vector<float> z;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        DeviationRun& run = runs[k];
        AlignRun(seq, sign, run, z);
        double lod;
        const double d = FitAlignedDeviation(model, z, lod);
        const int low = k > 0 ? runs[k - 1].last + 1 : 0;
        const int high = k + 1 < runs.size() ? runs[k + 1].first - 1 : n - 1;
        const std::int8_t firstSign = sign[static_cast<std::size_t>(run.first)];
        const std::int8_t lastSign = sign[static_cast<std::size_t>(run.last)];
        const int first = BestEnd(model, seq, d, firstSign, run.first - 1, low, -1);
        const int last = BestEnd(model, seq, d, lastSign, run.last + 1, high, 1);
        for (int t = first; t < run.first; ++t) sign[static_cast<std::size_t>(t)] = firstSign;
        for (int t = run.last + 1; t <= last; ++t) sign[static_cast<std::size_t>(t)] = lastSign;
        run = {first, last};
    }
}

}  // namespace

void FillPhasedSequence(const MosaicChromosome& chr, const float* lrr, const float* baf,
                        const std::int8_t* phase, PhasedSequence& seq) {
    seq.marker.clear();
    seq.y.clear();
    for (int g = chr.first; g < chr.first + chr.count; ++g) {
        if (phase[g] == 0 || !HasMosaicSignal(lrr[g], baf[g])) continue;
        seq.marker.push_back(g);
        seq.y.push_back((baf[g] - 0.5f) * static_cast<float>(phase[g]));
    }
}

namespace {

// The candidate's event from its markers and aligned deviations.
void DescribeCandidate(const MosaicMarkers& markers, const MosaicChromosome& chr,
                       const PhasedDeviationModel& model, const PhasedPenalties& penalties,
                       PhasedCandidate& candidate) {
    MosaicEvent& event = candidate.event;
    event.chr = chr.label;
    event.start = markers.position[static_cast<std::size_t>(candidate.first)];
    event.end = markers.position[static_cast<std::size_t>(candidate.last)];
    event.markers = candidate.last - candidate.first + 1;
    if (chr.centromere <= 0)
        event.arm = "NA";
    else if (event.end < chr.centromere)
        event.arm = "p";
    else
        event.arm = event.start < chr.centromere ? "whole" : "q";
    event.hetMarkers = static_cast<int>(candidate.aligned.size());
    event.bdev = FitAlignedDeviation(model, candidate.aligned, event.lod);
    // Each change of haplotype inside lets the path turn the noise of the markers after it
    // towards the deviation; the likelihood it gained thereby is not the event's.
    event.lod -= candidate.flips * penalties.flip / std::log(10.0);
}

// The genome-wide marker from `from` towards `to` (by step) where the gain summed from `from`
// is greatest, if above 0 (else from - step): markerGain of each, and for the markers of seq
// from index t on (towards `to`) their signed deviations turned by edge at deviation d. The
// last such marker included is returned in t.
int GrowEnd(const PhasedDeviationModel& model, const PhasedSequence& seq, double d, int edge,
            const std::function<double(int)>& markerGain, int from, int to, int step, int& t) {
    const int n = static_cast<int>(seq.marker.size());
    double sum = 0.0, best = 0.0;
    int end = from - step, included = t - step;
    for (int g = from; step > 0 ? g <= to : g >= to; g += step) {
        sum += markerGain(g);
        if (t >= 0 && t < n && seq.marker[static_cast<std::size_t>(t)] == g) {
            const double z = seq.y[static_cast<std::size_t>(t)] * edge;
            sum += model.logLikelihood(z, d) - model.logLikelihood(z, 0.0);
            t += step;
        }
        if (sum > best) {
            best = sum;
            end = g;
            included = t - step;
        }
    }
    t = included;
    return end;
}

}  // namespace

void GrowPhasedCandidate(const MosaicMarkers& markers, const MosaicChromosome& chr,
                         const PhasedDeviationModel& model, const PhasedSequence& seq,
                         const PhasedPenalties& penalties,
                         const std::function<double(int)>& markerGain, PhasedCandidate& c) {
    const double d = c.event.bdev;
    auto edge = [&](int t, float aligned) {
        return aligned * seq.y[static_cast<std::size_t>(t)] < 0.0f ? -1 : 1;
    };
    const int firstEdge = edge(c.seqFirst, c.aligned.front());
    const int lastEdge = edge(c.seqLast, c.aligned.back());
    int t = c.seqFirst - 1;
    c.first = GrowEnd(model, seq, d, firstEdge, markerGain, c.first - 1, c.lowest, -1, t);
    std::vector<float> before;
    for (int k = t; k < c.seqFirst; ++k)
        before.push_back(seq.y[static_cast<std::size_t>(k)] * firstEdge);
    c.aligned.insert(c.aligned.begin(), before.begin(), before.end());
    c.seqFirst = t;
    t = c.seqLast + 1;
    c.last = GrowEnd(model, seq, d, lastEdge, markerGain, c.last + 1, c.highest, 1, t);
    for (int k = c.seqLast + 1; k <= t; ++k)
        c.aligned.push_back(seq.y[static_cast<std::size_t>(k)] * lastEdge);
    c.seqLast = t;
    DescribeCandidate(markers, chr, model, penalties, c);
}

std::vector<PhasedCandidate> FindPhasedEvents(const MosaicMarkers& markers,
                                              const MosaicChromosome& chr,
                                              const PhasedDeviationModel& model,
                                              const PhasedSequence& seq,
                                              const PhasedPenalties& penalties,
                                              std::vector<std::uint8_t>& backtrack) {
    std::vector<std::int8_t> sign = SegmentPhasedDeviation(
        model, seq.y.data(), static_cast<int>(seq.y.size()), penalties, backtrack);
    std::vector<DeviationRun> runs = TrimRuns(model, seq, sign, PhasedRuns(sign));
    GrowRuns(model, seq, sign, runs);
    std::vector<PhasedCandidate> found;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const DeviationRun& run = runs[k];
        PhasedCandidate candidate;
        candidate.first = seq.marker[static_cast<std::size_t>(run.first)];
        candidate.last = seq.marker[static_cast<std::size_t>(run.last)];
        candidate.lowest = k > 0 ? seq.marker[static_cast<std::size_t>(runs[k - 1].last)] + 1
                                 : chr.first;
        candidate.highest = k + 1 < runs.size()
                                ? seq.marker[static_cast<std::size_t>(runs[k + 1].first)] - 1
                                : chr.first + chr.count - 1;
        candidate.seqFirst = run.first;
        candidate.seqLast = run.last;
        AlignRun(seq, sign, run, candidate.aligned);
        for (int t = run.first; t < run.last; ++t)
            candidate.flips += sign[static_cast<std::size_t>(t)] !=
                               sign[static_cast<std::size_t>(t + 1)];
        DescribeCandidate(markers, chr, model, penalties, candidate);
        found.push_back(std::move(candidate));
    }
    return found;
}

}  // namespace arraycnv
