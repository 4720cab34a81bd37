#include "mosaic/loss_of_x.h"

#include <algorithm>
#include <cmath>

#include "mosaic/baf_model.h"

namespace arraycnv {
namespace {

// Share of the X's first to last marker with a signal, less the germline events, that the
// events cover.
double CoveredShare(const MosaicMarkers& x, const float* lrr, const float* baf,
                    const std::vector<MosaicEvent>& events,
                    const std::vector<MosaicEvent>& germline) {
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(x.position.size()); ++i)
        if (HasMosaicSignal(lrr[i], baf[i])) {
            if (first < 0) first = i;
            last = i;
        }
    if (first < 0 || last == first) return 0.0;
    double covered = 0.0, span = x.position[static_cast<std::size_t>(last)] -
                                 x.position[static_cast<std::size_t>(first)];
    for (const MosaicEvent& event : events) covered += event.end - event.start;
    for (const MosaicEvent& event : germline) span -= event.end - event.start;
    return span > 0.0 ? covered / span : 0.0;
}

// An event in (nearly) every cell: a germline CNV or run of homozygosity, not the clone; or
// beyond one copy changed (a homozygous deletion, whose BAF is noise), as the caller reads it.
bool IsInEveryCell(const MosaicEvent& event, double compression) {
    return event.type == MosaicType::Roh || event.cellFraction >= kGermlineFraction ||
           event.lrrShift < 1.5 * LrrShiftOfEvent(MosaicType::Loss, 1.0, compression) ||
           event.lrrShift > 1.5 * LrrShiftOfEvent(MosaicType::Gain, 1.0, compression);
}

// The BAF with the markers of events set to NaN, which the caller reads as no signal.
std::vector<float> WithoutEvents(const MosaicMarkers& x, const std::vector<float>& baf,
                                 const std::vector<MosaicEvent>& events) {
    std::vector<float> outside(baf);
    for (const MosaicEvent& event : events)
        for (std::size_t i = 0; i < outside.size() && i < x.position.size(); ++i)
            if (x.position[i] >= event.start && x.position[i] <= event.end)
                outside[i] = std::nanf("");
    return outside;
}

// Markers of [0, n) with a mosaic signal.
int SignalCount(const std::vector<float>& lrr, const std::vector<float>& baf, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += HasMosaicSignal(lrr[static_cast<std::size_t>(i)],
                                 baf[static_cast<std::size_t>(i)]);
    return count;
}

// Whether the X's markers outside the events (those with a signal) show a deviation of their
// own of at least 0.4 of the events' least one, with a LOD of at least kOutsideLod: the
// segmentation of a weak whole-X loss keeps the stretches where the noise happens to favour
// it and leaves the rest.
bool DeviatesOutside(const MosaicSample& autosomes, const MosaicLrrLevel& level,
                     const MosaicMarkers& x, const std::vector<float>& lrr,
                     const std::vector<float>& baf, const std::vector<MosaicEvent>& events,
                     const MosaicCallSettings& settings) {
    constexpr double kOutsideLod = 1.0;
    double least = 0.5;
    for (const MosaicEvent& event : events) least = std::min(least, event.bdev);
    const std::vector<float> outside = WithoutEvents(x, baf, events);
    const int n = static_cast<int>(x.position.size());
    const MosaicEvent rest = FitMosaicStretch(autosomes.model, level, x, x.chromosomes.front(),
                                              lrr.data(), outside.data(), 0, n - 1, settings);
    return rest.markers > 0 && rest.lod >= kOutsideLod && rest.bdev >= 0.4 * least;
}

}  // namespace

MosaicMarkers MakeXMosaicMarkers(const SexChromosomeMarkers& markers, const std::string& label,
                                 GenomeBuild build) {
    MosaicMarkers x;
    int count = 0;
    while (count < markers.size() && markers.chr[static_cast<std::size_t>(count)] == 'X') {
        const std::size_t i = static_cast<std::size_t>(count);
        x.position.push_back(markers.pos[i]);
        const double p = markers.pfb[i];
        x.frequency.push_back(p > 0.0 && p < 1.0 ? static_cast<float>(p) : -1.0f);
        ++count;
    }
    if (count > 0) x.chromosomes.push_back({label, 0, count, CentromerePosition(build, label)});
    return x;
}

double LossFractionOfDeviation(double bdev) {
    return std::min(1.0, 4.0 * bdev / (1.0 + 2.0 * bdev));
}

std::vector<MosaicEvent> CallWomanXEvents(const MosaicSample& autosomes, const MosaicMarkers& x,
                                          const std::vector<float>& lrr,
                                          const std::vector<float>& baf,
                                          const MosaicCallSettings& settings) {
    const int n = static_cast<int>(x.position.size());
    if (x.chromosomes.empty() || n < kFewestXMarkers || static_cast<int>(lrr.size()) < n ||
        static_cast<int>(baf.size()) < n)
        return {};
    MosaicLrrLevel level = MeasureMosaicLrr(lrr.data(), baf.data(), n);
    std::vector<MosaicEvent> events = CallMosaicEventsAgainst(autosomes.model, level, x, lrr.data(),
                                                              baf.data(), settings);
    // An event over much of the X moves its median: measured again without the events, and
    // called again, while enough of the X is left.
    const std::vector<float> outsideEvents = WithoutEvents(x, baf, events);
    if (!events.empty() && SignalCount(lrr, outsideEvents, n) >= kFewestXMarkers) {
        level = MeasureMosaicLrr(lrr.data(), outsideEvents.data(), n);
        events = CallMosaicEventsAgainst(autosomes.model, level, x, lrr.data(), baf.data(),
                                         settings);
    }
    // Her germline CNVs on X stay events of their own, and out of the clone's fit.
    std::vector<MosaicEvent> germline, clonal;
    for (MosaicEvent& event : events)
        (IsInEveryCell(event, settings.lrrCompression) ? germline : clonal).push_back(event);
    if (clonal.empty()) return germline;
    const double covered = CoveredShare(x, lrr.data(), baf.data(), clonal, germline);
    std::vector<float> outsideGermline = WithoutEvents(x, baf, germline);
    if (covered < kWholeXShare &&
        (covered < kHalfX ||
         !DeviatesOutside(autosomes, level, x, lrr, outsideGermline, clonal, settings))) {
        germline.insert(germline.end(), clonal.begin(), clonal.end());
        std::sort(germline.begin(), germline.end(),
                  [](const MosaicEvent& a, const MosaicEvent& b) { return a.start < b.start; });
        return germline;
    }
    MosaicEvent whole = FitMosaicStretch(autosomes.model, level, x, x.chromosomes.front(),
                                         lrr.data(), outsideGermline.data(), 0, n - 1, settings);
    whole.arm = "whole";
    whole.type = MosaicType::Loss;
    whole.cellFraction = LossFractionOfDeviation(whole.bdev);
    whole.lrrShift += level.median - autosomes.lrr.median;
    germline.insert(germline.begin(), whole);
    return germline;
}

}  // namespace arraycnv
