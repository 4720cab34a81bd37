#ifndef ARRAYCNV_MOSAIC_PHASED_LRR_SUPPORT_H
#define ARRAYCNV_MOSAIC_PHASED_LRR_SUPPORT_H

#include <iterator>

#include "mosaic/mosaic_markers.h"

namespace arraycnv {

// The variance of the sample's mean LRR (clipped to +-clip) over stretches of markers with a
// signal (HasMosaicSignal), beyond the share its marker noise explains: the waves and drifts
// that move an event's mean as much as a clone of a few percent does. Per scale, from the
// robust SD of the means of stretches of that many markers (each chromosome cut into whole
// stretches).
class RegionalLrrVariance {
public:
    // Of the sample's markers, with sd its markers' LRR SD.
    RegionalLrrVariance(const MosaicMarkers& markers, const float* lrr, const float* baf, double sd,
                        float clip);

    // At the largest scale of at most markers (the smallest scale below it): the waves of a
    // shorter stretch move its mean more; 0 where fewer than 20 stretches were measured.
    double at(int markers) const;

private:
    static constexpr int kScales[] = {125, 250, 500, 1000, 2000};
    double variance_[std::size(kScales)] = {};
};

// What the LRR adds to a phased event of BAF deviation bdev: the natural log likelihood ratio
// of its mean LRR shift over lrrCount markers (each of SD sd, the mean also off by
// regionalVariance at lrrCount) at the shift of a loss or of a gain of that deviation against none,
// the greater of the two, and 0 where neither is above 0. The shift counts up to twice the one
// expected: beyond it the LRR is not the clone's (a germline CNV inside). shift receives the
// expected shift of the greater (0 where neither).
double PhasedLrrSupport(double lrrShift, int lrrCount, double bdev, double sd,
                        const RegionalLrrVariance& regionalVariance, double compression,
                        double& shift);

}  // namespace arraycnv

#endif
