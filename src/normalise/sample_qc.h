#ifndef ARRAYCNV_NORMALISE_SAMPLE_QC_H
#define ARRAYCNV_NORMALISE_SAMPLE_QC_H

#include <cstdint>
#include <vector>

#include "containers/vector.h"
#include "formats/qc_table.h"
#include "reference_folder/gc_model.h"
#include "store/intensity.h"

namespace arraycnv {

// Width of the waviness tiles: chromosome c's tile t holds its markers at positions
// [t x 1 Mb, (t + 1) x 1 Mb).
inline constexpr int kWaveTileBp = 1000000;
// A tile counts in the waviness figures when it holds at least this many good LRR values.
inline constexpr int kWaveTileMinMarkers = 10;

// What the quality figures need to know about the markers, fixed for a run.
struct QcMarkers {
    std::vector<int> tileStart;  // genome-wide index of each tile's first marker, then the end
    std::vector<double> tileGc;  // mean GC percent (GC column 0) of the tile's markers; NaN: none
    std::vector<std::uint8_t> snp;  // per marker: 1 for a SNP, 0 for a copy-number probe (cn*)
    bool hasGc = false;
};

// The tiles and SNP flags of the store's map, and the tiles' GC when gc is given.
QcMarkers QcMarkersOf(const Intensity& store, const GcCovariates* gc);

// WF and GCWF of lrr: the median good LRR value (above -100) of every tile with at least
// kWaveTileMinMarkers of them; WF is the median of their absolute deviations from their
// median (medians of an even count: the mean of the middle two). GCWF is WF times the Pearson
// correlation of the tile medians with the tile GC, over tiles with GC; NaN without GC, with
// fewer than 3 such tiles or without spread. WF is NaN without any tile.
Waviness MeasureWaviness(const Vector<float>& lrr, const QcMarkers& markers);

// The signal figures; the BAF shares count SNPs whose LRR is good (a missing marker reads
// BAF 0) and whose BAF is a number in [0, 1].
SignalFigures MeasureSignalFigures(const Vector<float>& lrr, const Vector<float>& baf,
                                   const QcMarkers& markers);

}  // namespace arraycnv

#endif
