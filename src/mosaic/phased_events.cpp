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

std::vector<PhasedCandidate> FindPhasedEvents(const MosaicMarkers& markers,
                                              const MosaicChromosome& chr,
                                              const PhasedDeviationModel& model,
                                              const PhasedSequence& seq,
                                              const PhasedPenalties& penalties,
                                              std::vector<std::uint8_t>& backtrack) {
    const std::vector<std::int8_t> sign = SegmentPhasedDeviation(
        model, seq.y.data(), static_cast<int>(seq.y.size()), penalties, backtrack);
    std::vector<PhasedCandidate> found;
    std::vector<float> z;
    for (const DeviationRun& run : TrimRuns(model, seq, sign, PhasedRuns(sign))) {
        PhasedCandidate candidate;
        candidate.first = seq.marker[static_cast<std::size_t>(run.first)];
        candidate.last = seq.marker[static_cast<std::size_t>(run.last)];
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
        AlignRun(seq, sign, run, z);
        event.hetMarkers = static_cast<int>(z.size());
        event.bdev = FitAlignedDeviation(model, z, event.lod);
        // Each change of haplotype inside lets the path turn the noise of the markers after
        // it towards the deviation; the likelihood it gained thereby is not the event's.
        int flips = 0;
        for (int t = run.first; t < run.last; ++t)
            flips += sign[static_cast<std::size_t>(t)] != sign[static_cast<std::size_t>(t + 1)];
        event.lod -= flips * penalties.flip / std::log(10.0);
        found.push_back(std::move(candidate));
    }
    return found;
}

}  // namespace arraycnv
