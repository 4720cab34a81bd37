#include "mosaic/mosaic_caller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "mosaic/baf_model.h"
#include "mosaic/phased_events.h"
#include "mosaic/phased_lrr_support.h"

namespace arraycnv {
namespace {

// LRR beyond this is clipped when an event's shift is averaged: a few homozygous deletions or
// outliers must not move a mean over hundreds of markers.
constexpr float kLrrClip = 2.0f;
// A shift measured over a long stretch is still off by the sample's waves; this much is added
// (as SD) to its sampling error.
constexpr double kLrrShiftFloor = 0.02;
constexpr double kFineStep = 0.0025;
// Runs that end this close (bp) to the last marker of the short arm and start this close to
// the first of the long arm are one event across the centromere: each arm's segmentation
// loses the stretch next to its end, where the path has not yet paid for an entry.
constexpr int kCentromereReach = 2000000;

}  // namespace

// The median and robust SD of every fourth marker's LRR: as good a measure as all of them, for
// a quarter of the selection's cost.
MosaicLrrLevel MeasureMosaicLrr(const float* lrr, const float* baf, int n) {
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(n / 4 + 1));
    for (int i = 0; i < n; i += 4)
        if (HasMosaicSignal(lrr[i], baf[i]))
            values.push_back(std::clamp(lrr[i], -kLrrClip, kLrrClip));
    MosaicLrrLevel sample;
    if (values.size() < 100) return sample;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    sample.median = *middle;
    for (float& v : values) v = std::fabs(v - static_cast<float>(sample.median));
    std::nth_element(values.begin(), middle, values.end());
    sample.sd = std::max(0.01, 1.4826 * *middle);
    return sample;
}

namespace {

// A chromosome's markers that carry BAF evidence, in order: genome-wide index, folded BAF and
// heterozygous prior; the first pCount lie on the short arm.
struct BafSequence {
    std::vector<int> marker;
    std::vector<float> x, h;
    int pCount = 0;
};

void FillSequence(const MosaicMarkers& markers, const MosaicChromosome& chr, const float* lrr,
                  const float* baf, BafSequence& seq) {
    seq.marker.clear();
    seq.x.clear();
    seq.h.clear();
    seq.pCount = 0;
    for (int g = chr.first; g < chr.first + chr.count; ++g) {
        if (!HasMosaicSignal(lrr[g], baf[g])) continue;
        const float p = markers.frequency[static_cast<std::size_t>(g)];
        float h = 1.0f;
        if (p > 0.0f)
            h = 2.0f * p * (1.0f - p);
        else if (baf[g] < kHetBandLow || baf[g] > kHetBandHigh)
            continue;
        seq.marker.push_back(g);
        seq.x.push_back(std::fabs(baf[g] - 0.5f));
        seq.h.push_back(h);
        if (markers.position[static_cast<std::size_t>(g)] < chr.centromere) ++seq.pCount;
    }
}

// Runs of both arms, as indices into seq; a run that ends the short arm joined to one that
// starts the long arm, each within kCentromereReach of the arm's end.
std::vector<DeviationRun> SegmentArms(const MosaicMarkers& markers, const DeviationModel& model,
                                      const BafSequence& seq,
                                      const SegmentationPenalties& penalties,
                                      std::vector<std::uint8_t>& backtrack) {
    const int n = static_cast<int>(seq.marker.size());
    auto position = [&](int t) {
        return markers.position[static_cast<std::size_t>(seq.marker[static_cast<std::size_t>(t)])];
    };
    std::vector<DeviationRun> runs = SegmentDeviation(model, seq.x.data(), seq.h.data(), seq.pCount,
                                                      penalties, backtrack);
    const bool pReachesCentromere =
        !runs.empty() && position(seq.pCount - 1) - position(runs.back().last) <= kCentromereReach;
    std::vector<DeviationRun> q = SegmentDeviation(model, seq.x.data() + seq.pCount,
                                                   seq.h.data() + seq.pCount, n - seq.pCount,
                                                   penalties, backtrack);
    for (std::size_t k = 0; k < q.size(); ++k) {
        DeviationRun run{q[k].first + seq.pCount, q[k].last + seq.pCount};
        if (k == 0 && pReachesCentromere &&
            position(run.first) - position(seq.pCount) <= kCentromereReach)
            runs.back().last = run.last;
        else
            runs.push_back(run);
    }
    return runs;
}

// Log-likelihood of the run's markers at deviation d.
double RunLogLikelihood(const DeviationModel& model, const BafSequence& seq,
                        const DeviationRun& run, double d) {
    double sum = 0.0;
    for (int t = run.first; t <= run.last; ++t)
        sum += model.logLikelihood(seq.x[static_cast<std::size_t>(t)],
                                   seq.h[static_cast<std::size_t>(t)], d);
    return sum;
}

// The deviation of greatest likelihood: the best state, then steps of kFineStep between its
// neighbours. Returns it and its log-likelihood ratio against d = 0 in lod (log10).
double FitDeviation(const DeviationModel& model, const BafSequence& seq, const DeviationRun& run,
                    double& lod) {
    int bestState = 0;
    double best = -1e300;
    std::vector<double> sums(kStateCount, 0.0);
    for (int t = run.first; t <= run.last; ++t) {
        const double* emission = model.stateLogLikelihoods(seq.x[static_cast<std::size_t>(t)],
                                                           seq.h[static_cast<std::size_t>(t)]);
        for (int k = 0; k < kStateCount; ++k) sums[static_cast<std::size_t>(k)] += emission[k];
    }
    for (int k = 0; k < kStateCount; ++k)
        if (sums[static_cast<std::size_t>(k)] > best) {
            best = sums[static_cast<std::size_t>(k)];
            bestState = k;
        }
    const double low = kDeviationStates[static_cast<std::size_t>(std::max(bestState - 1, 0))];
    const double high =
        kDeviationStates[static_cast<std::size_t>(std::min(bestState + 1, kStateCount - 1))];
    double bestD = 0.0;
    best = -1e300;
    for (double d = low; d <= high + 1e-9; d += kFineStep) {
        const double value = RunLogLikelihood(model, seq, run, d);
        if (value > best) {
            best = value;
            bestD = d;
        }
    }
    lod = (best - RunLogLikelihood(model, seq, run, 0.0)) / std::log(10.0);
    return bestD;
}

// One sample's signals and what is measured of them genome-wide.
struct SampleContext {
    const MosaicMarkers& markers;
    const float* lrr;
    const float* baf;
    const DeviationModel& model;
    MosaicLrrLevel sample;
    double compression;
};

// The LRR shift over genome-wide markers [first, last] and, with the event's bdev and
// hetMarkers, its type and cell fraction. Returns the markers of the shift.
int FitTypeAndFraction(const SampleContext& s, int first, int last, MosaicEvent& event) {
    double lrrSum = 0.0;
    int lrrCount = 0;
    for (int g = first; g <= last; ++g)
        if (HasMosaicSignal(s.lrr[g], s.baf[g])) {
            lrrSum += std::clamp(s.lrr[g], -kLrrClip, kLrrClip);
            ++lrrCount;
        }
    event.lrrShift = lrrCount > 0 ? lrrSum / lrrCount - s.sample.median : 0.0;
    const double sdBdev = std::max(
        0.002, s.model.noise().hetSd / std::sqrt(std::max(event.hetMarkers, 1)));
    const double sdLrr = std::sqrt(s.sample.sd * s.sample.sd / std::max(lrrCount, 1) +
                                   kLrrShiftFloor * kLrrShiftFloor);
    const EventFit fit = FitEventType(event.bdev, sdBdev, event.lrrShift, sdLrr, s.compression);
    event.type = fit.type;
    event.cellFraction = fit.cellFraction;
    return lrrCount;
}

// The event of a run, before the settings' filters.
MosaicEvent FitEvent(const SampleContext& s, const MosaicChromosome& chr, const BafSequence& seq,
                     const DeviationRun& run) {
    MosaicEvent event;
    event.chr = chr.label;
    const int first = seq.marker[static_cast<std::size_t>(run.first)];
    const int last = seq.marker[static_cast<std::size_t>(run.last)];
    event.start = s.markers.position[static_cast<std::size_t>(first)];
    event.end = s.markers.position[static_cast<std::size_t>(last)];
    event.markers = last - first + 1;
    if (chr.centromere <= 0)
        event.arm = "NA";
    else if (run.first < seq.pCount)
        event.arm = run.last >= seq.pCount ? "whole" : "p";
    else
        event.arm = "q";
    event.bdev = FitDeviation(s.model, seq, run, event.lod);
    // Counted at a deviation short of 1/2, where heterozygous and homozygous markers still
    // differ: a run of homozygosity keeps only the few that are not.
    const double countedAt = std::min(event.bdev, 0.45);
    for (int t = run.first; t <= run.last; ++t)
        if (s.model.heterozygousProbability(seq.x[static_cast<std::size_t>(t)],
                                            seq.h[static_cast<std::size_t>(t)], countedAt) > 0.5)
            ++event.hetMarkers;
    FitTypeAndFraction(s, first, last, event);
    return event;
}

// What marker t of seq adds to the log-likelihood of event against none: by its BAF at the
// event's deviation and, for a loss or gain, its LRR at the shift the event's fit expects.
double MarkerGain(const SampleContext& s, const BafSequence& seq, int t, const MosaicEvent& event) {
    const double x = seq.x[static_cast<std::size_t>(t)];
    const double h = seq.h[static_cast<std::size_t>(t)];
    double gain = s.model.logLikelihood(x, h, event.bdev) - s.model.logLikelihood(x, h, 0.0);
    if (event.type == MosaicType::Undetermined) return gain;
    const double shift = LrrShiftOfEvent(event.type, event.cellFraction, s.compression);
    const float l = s.lrr[seq.marker[static_cast<std::size_t>(t)]];
    const double centred = std::clamp(l, -kLrrClip, kLrrClip) - s.sample.median;
    return gain + shift * (centred - 0.5 * shift) / (s.sample.sd * s.sample.sd);
}

// The runs' markers re-segmented at each run's own fitted event against none, by BAF and, for
// a loss or gain, by the LRR shift the fit expects: the many-state path slips into low
// deviations beside an event, which cost little per marker there, and so runs past its ends
// or across a gap between two events.
std::vector<DeviationRun> RefineRuns(const SampleContext& s, const MosaicChromosome& chr,
                                     const BafSequence& seq, const std::vector<DeviationRun>& runs,
                                     const SegmentationPenalties& penalties) {
    std::vector<DeviationRun> refined;
    std::vector<double> gain;
    for (const DeviationRun& run : runs) {
        const MosaicEvent event = FitEvent(s, chr, seq, run);
        gain.clear();
        for (int t = run.first; t <= run.last; ++t) gain.push_back(MarkerGain(s, seq, t, event));
        const double enter = event.bdev >= kLohDeviation ? penalties.enterLoh : penalties.enter;
        for (const DeviationRun& part :
             BestGainRuns(gain.data(), static_cast<int>(gain.size()), enter))
            refined.push_back({run.first + part.first, run.first + part.last});
    }
    return refined;
}

// An LRR shift that one copy lost or gained in every cell falls short of by half: more than one
// copy changed, which a clone of one change cannot be (a homozygous deletion's BAF, noise
// alone, reads as a deviation).
bool IsBeyondOneCopy(double lrrShift, double compression) {
    return lrrShift < 1.5 * LrrShiftOfEvent(MosaicType::Loss, 1.0, compression) ||
           lrrShift > 1.5 * LrrShiftOfEvent(MosaicType::Gain, 1.0, compression);
}

// Whether event is (nearly) in every cell and so germline rather than clonal: a run of
// homozygosity, a loss or gain at f >= kGermlineFraction, or a change beyond one copy.
bool IsGermlineLike(const MosaicEvent& event, double compression) {
    return event.type == MosaicType::Roh || event.cellFraction >= kGermlineFraction ||
           IsBeyondOneCopy(event.lrrShift, compression);
}

// Events fitted to neighbouring runs, those of one type and nearly one deviation (within
// kSameDeviation of the larger) joined when the markers between them cost the joined event
// less than three entries: the re-segmentation cut wherever a dip cost more than one, which
// a long weak event shows by chance, and a germline stretch without heterozygous markers
// inside an event (whose BAF cannot show it, its LRR can) cuts it too.
// Runs too weak to report (below minLod) and germline-like runs too short to report are left
// out first, so that an event around one is joined across it.
// kept receives the events' runs.
std::vector<MosaicEvent> FitJoinedEvents(const SampleContext& s, const MosaicChromosome& chr,
                                         const BafSequence& seq,
                                         const std::vector<DeviationRun>& runs,
                                         const MosaicCallSettings& settings,
                                         std::vector<DeviationRun>& kept) {
    constexpr double kSameDeviation = 0.2;
    const double allowance = 3.0 * settings.penalties.enter;
    // Whether the event of run joins the one before (of run before) across the markers
    // between them.
    auto joins = [&](const DeviationRun& beforeRun, const MosaicEvent& before,
                     const DeviationRun& run, const MosaicEvent& event) {
        if (event.type != before.type || std::fabs(event.bdev - before.bdev) >
                                             kSameDeviation * std::max(event.bdev, before.bdev))
            return false;
        double gapGain = 0.0;
        for (int t = beforeRun.last + 1; t < run.first; ++t)
            gapGain += MarkerGain(s, seq, t, before);
        return gapGain > -allowance;
    };
    auto length = [](const DeviationRun& r) { return r.last - r.first + 1; };
    std::vector<MosaicEvent> events;
    kept.clear();
    for (const DeviationRun& run : runs) {
        MosaicEvent event = FitEvent(s, chr, seq, run);
        if (event.lod < settings.minLod || (IsGermlineLike(event, s.compression) &&
                                            event.end - event.start < settings.minGermlineLengthBp))
            continue;
        const std::size_t n = kept.size();
        // Across one shorter event between, too: a germline stretch inside an event (no
        // heterozygous markers, the event's LRR) fits as an event of its own.
        const bool joinsLast = n >= 1 && joins(kept[n - 1], events[n - 1], run, event);
        const bool joinsAcross = !joinsLast && n >= 2 &&
                                 length(kept[n - 1]) < std::min(length(run), length(kept[n - 2])) &&
                                 joins(kept[n - 2], events[n - 2], run, event);
        if (joinsAcross) {
            kept.pop_back();
            events.pop_back();
        }
        if (joinsLast || joinsAcross) {
            kept.back().last = run.last;
            events.back() = FitEvent(s, chr, seq, kept.back());
            continue;
        }
        kept.push_back(run);
        events.push_back(std::move(event));
    }
    return events;
}

// The marker from `from` towards `to` (by step, +1 or -1) where the gain of event summed from
// `from` is greatest, if above 0; else from - step (nothing gained).
int BestEnd(const SampleContext& s, const BafSequence& seq, const MosaicEvent& event, int from,
            int to, int step) {
    double sum = 0.0, best = 0.0;
    int end = from - step;
    for (int t = from; step > 0 ? t <= to : t >= to; t += step) {
        sum += MarkerGain(s, seq, t, event);
        if (sum > best) {
            best = sum;
            end = t;
        }
    }
    return end;
}

// Each event grown outwards, up to its neighbours, to where its gain summed beyond its ends is
// greatest: the segmentation's runs end where the BAF alone stops showing an event, and the
// LRR of a loss or gain still shows the rest.
void GrowEvents(const SampleContext& s, const MosaicChromosome& chr, const BafSequence& seq,
                std::vector<DeviationRun>& runs, std::vector<MosaicEvent>& events) {
    const int n = static_cast<int>(seq.marker.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        DeviationRun& run = runs[k];
        const int low = k > 0 ? runs[k - 1].last + 1 : 0;
        const int high = k + 1 < runs.size() ? runs[k + 1].first - 1 : n - 1;
        const DeviationRun grown{BestEnd(s, seq, events[k], run.first - 1, low, -1),
                                 BestEnd(s, seq, events[k], run.last + 1, high, 1), run.state};
        if (grown.first == run.first && grown.last == run.last) continue;
        run = grown;
        events[k] = FitEvent(s, chr, seq, run);
    }
}

// The event's length without the gaps of more than kLongestGap between its markers (a
// centromere, a stretch the array does not cover), which show nothing of it.
int CoveredLength(const MosaicMarkers& markers, const MosaicChromosome& chr,
                  const MosaicEvent& event) {
    constexpr int kLongestGap = 1000000;
    const auto begin = markers.position.begin() + chr.first;
    const auto end = begin + chr.count;
    int covered = 1;
    for (auto at = std::lower_bound(begin, end, event.start); at + 1 < end && *at < event.end; ++at)
        if (at[1] - at[0] <= kLongestGap) covered += at[1] - at[0];
    return covered;
}

bool Passes(const MosaicEvent& event, int coveredLength, const MosaicCallSettings& settings,
            double minLod) {
    if (event.lod < minLod || event.hetMarkers < settings.minHetMarkers) return false;
    const bool germline = IsGermlineLike(event, settings.lrrCompression);
    return coveredLength >= (germline ? settings.minGermlineLengthBp : settings.minLengthBp);
}

// The events of chr in the folded deviation that pass settings, appended to events.
void CallFoldedEvents(const SampleContext& context, const MosaicChromosome& chr,
                      const MosaicCallSettings& settings, BafSequence& seq,
                      std::vector<std::uint8_t>& backtrack, std::vector<MosaicEvent>& events) {
    FillSequence(context.markers, chr, context.lrr, context.baf, seq);
    const SegmentationPenalties& penalties = settings.penalties;
    const std::vector<DeviationRun> runs = SegmentArms(context.markers, context.model, seq,
                                                       penalties, backtrack);
    const std::vector<DeviationRun> refined = RefineRuns(
        context, chr, seq, RefineRuns(context, chr, seq, runs, penalties), penalties);
    std::vector<DeviationRun> kept;
    std::vector<MosaicEvent> fitted = FitJoinedEvents(context, chr, seq, refined, settings, kept);
    GrowEvents(context, chr, seq, kept, fitted);
    for (MosaicEvent& event : fitted)
        if (Passes(event, CoveredLength(context.markers, chr, event), settings, settings.minLod))
            events.push_back(std::move(event));
}

// What AddPhasedEvents reads of a sample with phase.
struct PhasedContext {
    const PhasedDeviationModel& model;
    const std::int8_t* phase;
    const RegionalLrrVariance& regionalLrrVariance;
};

// Fits candidate's type and cell fraction; where its LRR supports a loss or gain, first
// grows it by that LRR and its BAF. Returns the LRR's support (PhasedLrrSupport).
double FitPhasedCandidate(const SampleContext& context, const MosaicChromosome& chr,
                          const PhasedContext& phased, const MosaicCallSettings& settings,
                          const PhasedSequence& seq, PhasedCandidate& candidate) {
    MosaicEvent& event = candidate.event;
    int lrrCount = FitTypeAndFraction(context, candidate.first, candidate.last, event);
    double shift = 0.0;
    const auto support = [&] {
        return PhasedLrrSupport(event.lrrShift, lrrCount, event.bdev, context.sample.sd,
                                phased.regionalLrrVariance, context.compression, shift);
    };
    // The BAF alone ends a weak event where its noise turns against it; the LRR of a loss
    // or gain still shows the rest. Twice: the first fit, of the part found, is the stronger
    // by its selection, and so expects more of the markers beyond.
    const double variance = context.sample.sd * context.sample.sd;
    for (int pass = 0; pass < 2 && support() > 0.0; ++pass) {
        const PhasedCandidate before = candidate;
        GrowPhasedCandidate(
            context.markers, chr, phased.model, seq, settings.phasedPenalties,
            [&](int g) {
                if (!HasMosaicSignal(context.lrr[g], context.baf[g])) return 0.0;
                const double centred = std::clamp(context.lrr[g], -kLrrClip, kLrrClip) -
                                       context.sample.median;
                return shift * (centred - 0.5 * shift) / variance;
            },
            candidate);
        // Grown into the noise around it, where the LRR's waves lead, so far that its
        // deviation falls below what is reported: the event is the part before.
        if (candidate.event.bdev < settings.minPhasedDeviation) candidate = before;
        lrrCount = FitTypeAndFraction(context, candidate.first, candidate.last, event);
        if (candidate.first == before.first && candidate.last == before.last) break;
    }
    return support();
}

// The events of chr in the phased deviation that pass settings and overlap none of the
// folded deviation's (events from index `from` on), placed among those by start. Above a
// few percent of cells the folded deviation finds an event as well, and from its own BAF
// whatever the genotype calls say (a high cell fraction turns heterozygous calls homozygous).
void AddPhasedEvents(const SampleContext& context, const MosaicChromosome& chr,
                     const PhasedContext& phased, const MosaicCallSettings& settings,
                     std::size_t from, PhasedSequence& seq, std::vector<std::uint8_t>& backtrack,
                     std::vector<MosaicEvent>& events) {
    FillPhasedSequence(chr, context.lrr, context.baf, phased.phase, seq);
    const auto folded = static_cast<std::ptrdiff_t>(from);
    for (PhasedCandidate& candidate : FindPhasedEvents(context.markers, chr, phased.model, seq,
                                                       settings.phasedPenalties, backtrack)) {
        // A loss or gain of a few percent moves the LRR of a long stretch as much as its BAF
        // shows: the LRR's evidence is added to the BAF's LOD for the threshold (not for the
        // table's lod, which stays the BAF's).
        const double support = FitPhasedCandidate(context, chr, phased, settings, seq, candidate);
        MosaicEvent& event = candidate.event;
        if (event.bdev < settings.minPhasedDeviation ||
            !Passes(event, CoveredLength(context.markers, chr, event), settings,
                    settings.minPhasedLod - support / std::log(10.0)))
            continue;
        const auto overlaps = [&](const MosaicEvent& e) {
            return e.start <= event.end && event.start <= e.end;
        };
        if (std::any_of(events.begin() + folded, events.end(), overlaps)) continue;
        const auto at = std::find_if(events.begin() + folded, events.end(),
                                     [&](const MosaicEvent& e) { return e.start > event.start; });
        events.insert(at, std::move(event));
    }
}

// The events of markers' chromosomes against model and level: the folded deviation's and,
// with phase, the phased deviation's besides.
std::vector<MosaicEvent> CallEvents(const DeviationModel& model, const MosaicLrrLevel& level,
                                    const MosaicMarkers& markers, const float* lrr,
                                    const float* baf, const std::int8_t* phase,
                                    const MosaicCallSettings& settings) {
    const int total = static_cast<int>(markers.position.size());
    const SampleContext context{markers, lrr, baf, model, level, settings.lrrCompression};
    std::optional<PhasedDeviationModel> phasedModel;
    std::optional<RegionalLrrVariance> regional;
    if (phase != nullptr &&
        std::any_of(phase, phase + total, [](std::int8_t p) { return p != 0; })) {
        phasedModel.emplace(model.noise());
        regional.emplace(markers, lrr, baf, context.sample.sd, kLrrClip);
    }
    std::vector<MosaicEvent> events;
    BafSequence seq;
    PhasedSequence phasedSeq;
    std::vector<std::uint8_t> backtrack;
    for (const MosaicChromosome& chr : markers.chromosomes) {
        const std::size_t before = events.size();
        CallFoldedEvents(context, chr, settings, seq, backtrack, events);
        if (phasedModel)
            AddPhasedEvents(context, chr, {*phasedModel, phase, *regional}, settings, before,
                            phasedSeq, backtrack, events);
    }
    return events;
}

}  // namespace

MosaicSample MeasureMosaicSample(const MosaicMarkers& markers, const float* lrr, const float* baf) {
    const int total = static_cast<int>(markers.position.size());
    return {DeviationModel(MeasureBafNoise(lrr, baf, markers.frequency.data(), total)),
            MeasureMosaicLrr(lrr, baf, total)};
}

std::vector<MosaicEvent> CallMosaicEventsAgainst(const DeviationModel& model,
                                                 const MosaicLrrLevel& level,
                                                 const MosaicMarkers& markers, const float* lrr,
                                                 const float* baf,
                                                 const MosaicCallSettings& settings) {
    return CallEvents(model, level, markers, lrr, baf, nullptr, settings);
}

std::vector<MosaicEvent> CallMosaicEventsAgainst(const DeviationModel& model,
                                                 const MosaicLrrLevel& level,
                                                 const MosaicMarkers& markers, const float* lrr,
                                                 const float* baf, const std::int8_t* phase,
                                                 const MosaicCallSettings& settings) {
    return CallEvents(model, level, markers, lrr, baf, phase, settings);
}

std::vector<MosaicEvent> CallMosaicEvents(const MosaicMarkers& markers, const float* lrr,
                                          const float* baf, const MosaicCallSettings& settings) {
    return CallMosaicEvents(markers, lrr, baf, nullptr, settings);
}

std::vector<MosaicEvent> CallMosaicEvents(const MosaicMarkers& markers, const float* lrr,
                                          const float* baf, const std::int8_t* phase,
                                          const MosaicCallSettings& settings) {
    const MosaicSample sample = MeasureMosaicSample(markers, lrr, baf);
    return CallEvents(sample.model, sample.lrr, markers, lrr, baf, phase, settings);
}

MosaicEvent FitMosaicStretch(const DeviationModel& model, const MosaicLrrLevel& level,
                             const MosaicMarkers& markers, const MosaicChromosome& chr,
                             const float* lrr, const float* baf, int first, int last,
                             const MosaicCallSettings& settings) {
    const SampleContext context{markers, lrr, baf, model, level, settings.lrrCompression};
    BafSequence seq;
    FillSequence(markers, chr, lrr, baf, seq);
    const auto begin = std::lower_bound(seq.marker.begin(), seq.marker.end(), first);
    const auto end = std::upper_bound(seq.marker.begin(), seq.marker.end(), last);
    if (begin == end) return {};
    const DeviationRun run{static_cast<int>(begin - seq.marker.begin()),
                           static_cast<int>(end - seq.marker.begin()) - 1};
    return FitEvent(context, chr, seq, run);
}

}  // namespace arraycnv
