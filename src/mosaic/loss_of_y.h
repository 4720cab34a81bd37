#ifndef ARRAYCNV_MOSAIC_LOSS_OF_Y_H
#define ARRAYCNV_MOSAIC_LOSS_OF_Y_H

#include <optional>
#include <vector>

#include "mosaic/mosaic_caller.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// Mosaic loss of Y in a man from his X and Y markers' LRR (lrr by the index of markers; NaN or
// the store's missing value where none): outside the pseudo-autosomal ranges both are single
// copies, so that the median LRR of his Y against that of his X is compression x log2(1 - f)
// for a share f of cells without Y, whatever level the array gives one copy. An event on
// chromosome "Y", arm "whole", type loss, from the first to the last Y marker, when at least
// kFewestYMarkers Y and X markers have an LRR, the LOD of the shift (normal LRR noise of the
// markers' own robust SD, against none) reaches settings.minLod and f is at least
// kLeastLossOfY; nothing otherwise.
std::optional<MosaicEvent> CallLossOfY(const SexChromosomeMarkers& markers,
                                       const std::vector<PositionRange>& pseudoautosomal,
                                       const std::vector<float>& lrr,
                                       const MosaicCallSettings& settings);

inline constexpr int kFewestYMarkers = 20;
inline constexpr double kLeastLossOfY = 0.05;

}  // namespace arraycnv

#endif
