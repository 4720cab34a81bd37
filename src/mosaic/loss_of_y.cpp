/*
 * Compares the middle LRR of a man's Y markers with that of his X markers and turns a drop into a
 * share of cells without Y. One pass over the markers fills both samples and the event's span;
 * medians and a robust spread then give shift, LOD and cell fraction, and the thresholds come
 * last.
 */
#include "mosaic/loss_of_y.h"

#include <algorithm>
#include <cmath>

#include "store/intensity.h"

namespace arraycnv {
namespace {

// Takes a copy because nth_element reorders it. The list must not be empty; with an even count the
// upper middle value is returned, the third smallest of four.
double Median(std::vector<float> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// 1.4826 x the median absolute difference from the median.
double RobustSd(const std::vector<float>& values, double median) {
    std::vector<float> spread;
    for (const float v : values) spread.push_back(static_cast<float>(std::fabs(v - median)));
    // The floor of 0.01 keeps the later division by sd squared finite when the values are all
    // equal.
    return std::max(0.01, 1.4826 * Median(spread));
}

}  // namespace

std::optional<MosaicEvent> CallLossOfY(const SexChromosomeMarkers& markers,
                                       const std::vector<PositionRange>& pseudoautosomal,
                                       const std::vector<float>& lrr,
                                       const MosaicCallSettings& settings) {
    std::vector<float> x, y;
    MosaicEvent event;
    for (int i = 0; i < markers.size() && i < static_cast<int>(lrr.size()); ++i) {
        const float l = lrr[static_cast<std::size_t>(i)];
        if (!std::isfinite(l) || l <= kMissingLrr + 1.0f ||
            InRanges(pseudoautosomal, markers.pos[i]))
            continue;
        if (markers.chr[i] == 'X') x.push_back(std::clamp(l, -2.0f, 2.0f));
        if (markers.chr[i] != 'Y') continue;
        y.push_back(std::clamp(l, -2.0f, 2.0f));
        event.start = y.size() == 1 ? markers.pos[i] : std::min(event.start, markers.pos[i]);
        event.end = std::max(event.end, markers.pos[i]);
    }
    const int n = static_cast<int>(y.size());
    // Also guarantees that neither median below is taken of an empty list.
    if (n < kFewestYMarkers || static_cast<int>(x.size()) < kFewestYMarkers) return std::nullopt;
    const double yMedian = Median(y);
    event.lrrShift = yMedian - Median(x);
    const double sd = RobustSd(y, yMedian);
    // The median's sampling variance is pi/2 times the mean's.
    const double z2 = event.lrrShift * event.lrrShift * n / (1.5708 * sd * sd);
    // Half of z squared is a natural log-likelihood ratio, made base 10 here: z = 4 gives 8 /
    // 2.303, about 3.47.
    event.lod = 0.5 * z2 / std::log(10.0);
    // With a compression of 0.6, a shift of -0.3 gives 1 - 2^-0.5, about 0.29.
    event.cellFraction = std::clamp(1.0 - std::exp2(event.lrrShift / settings.lrrCompression), 0.0,
                                    1.0);
    if (event.lrrShift >= 0.0 || event.lod < settings.minLod || event.cellFraction < kLeastLossOfY)
        return std::nullopt;
    event.chr = "Y";
    event.arm = "whole";
    event.markers = n;
    event.type = MosaicType::Loss;
    return event;
}

}  // namespace arraycnv
