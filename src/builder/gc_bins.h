#ifndef ARRAYCNV_BUILDER_GC_BINS_H
#define ARRAYCNV_BUILDER_GC_BINS_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/marker_map.h"
#include "model/rng.h"
#include "reference_folder/gc_model.h"

namespace arraycnv {

// A genome's bases are counted in bins of this many base pairs; windows are whole bins.
inline constexpr int kGcBinBp = 100;
// A synthetic landscape, which has one GC fraction per stretch of this length, in bins of it.
inline constexpr int kSyntheticGcBinBp = 1000;

// Window widths (base pairs) of the GC columns a reference build writes by default: the 1 Mb
// of the common "GC" column, and 50 kb for the finer part of the wave.
inline const std::vector<int> kDefaultGcWindows = {1000000, 50000};

// One chromosome's base composition in bins: bin b covers 0-based positions
// [b x binBp, (b + 1) x binBp); prefix sums of its A/C/G/T and of its G/C counts (N and other
// letters count in neither).
struct ChromosomeGcBins {
    std::int64_t length = 0;  // base pairs
    int binBp = kGcBinBp;
    std::vector<std::uint64_t> acgt;  // acgt[b]: A/C/G/T bases in bins before b (size bins + 1)
    std::vector<std::uint64_t> gc;    // gc[b]: G/C bases in bins before b

    int bins() const { return static_cast<int>(acgt.size()) - 1; }
};

// Prefix sums from per-bin counts of bins of binBp base pairs.
ChromosomeGcBins BinsFromCounts(std::int64_t length, int binBp,
                                const std::vector<std::uint32_t>& acgtPerBin,
                                const std::vector<std::uint32_t>& gcPerBin);

// GC percent of the window of width bp centred on 1-based position pos: the bins whose start
// lies in [pos - 1 - width / 2, pos - 1 + width / 2), clipped to the chromosome; NaN when
// they hold no A/C/G/T.
float WindowGcPercent(const ChromosomeGcBins& bins, int pos, int width);

// Column names of the windows: "GC" for the first, "GC<width>" for the others.
std::vector<std::string> GcColumnNames(const std::vector<int>& windows);

// A synthetic base composition of chromosome length bp, in bins of kSyntheticGcBinBp: per bin
// the GC fraction 0.41 + 0.04 U + 0.05 V, clipped to [0.25, 0.70], where U and V are
// stationary Gaussian autoregressive series with unit variance and correlation lengths 2 Mb
// and 20 kb.
ChromosomeGcBins SyntheticGcBins(std::int64_t length, Rng& rng);

}  // namespace arraycnv

#endif
