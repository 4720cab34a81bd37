#ifndef ARRAYCNV_NORMALISE_SEX_INFERENCE_H
#define ARRAYCNV_NORMALISE_SEX_INFERENCE_H

#include <limits>
#include <string>
#include <vector>

#include "containers/vector.h"
#include "store/extra_markers.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// What a sample's sex is inferred from: chromosome X outside the pseudo-autosomal ranges,
// where a male has one copy. There his BAF sits at 0 or 1 only, and his LRR lies below the
// autosomes' as for a one-copy deletion.
//
// Two figures:
//   share of heterozygous BAF: of the markers with population frequency in [0.1, 0.9] and a
//     value (not at the no-copy level), the share whose BAF lies in [0.2, 0.8]. Females show
//     2p(1-p) of them (near 0.4), males only noise and outliers (near 0.01): male below 0.05,
//     female above 0.15.
//   LRR shift: median LRR of those X markers minus median LRR of the autosomes, both as read.
//     Males lie near the one-copy level (-0.66 in the signal model; real arrays compress LRR:
//     -0.23 and -0.26 for the trio's males), females near 0 (+0.24 for the trio's mother):
//     below -0.1 says male, else female.
// The sex is M when both say male, F when both say female; U when they disagree, when the
// share falls between its limits, or when fewer than kMinSexMarkers markers carry either
// figure.
inline constexpr double kHetFrequencyLow = 0.1, kHetFrequencyHigh = 0.9;
inline constexpr double kHetBafLow = 0.2, kHetBafHigh = 0.8;
inline constexpr double kMaleHetShare = 0.05, kFemaleHetShare = 0.15;
inline constexpr double kMaleLrrShift = -0.1;
inline constexpr int kMinSexMarkers = 30;
// Markers whose LRR lies this far below the autosomes' median are at no copy: their BAF is
// left out of the share.
inline constexpr double kNoCopyLrrDrop = 1.5;

// The X markers outside the pseudo-autosomal ranges, in the map's order.
struct SexCheckMarkers {
    std::vector<int> at;            // index among the map's X and Y markers
    std::vector<char> informative;  // population frequency in [0.1, 0.9]
};

SexCheckMarkers SexCheckMarkersOf(const SexChromosomeMarkers& markers,
                                  const std::vector<PositionRange>& pseudoautosomal);

struct SexFigures {
    double hetShare = std::numeric_limits<double>::quiet_NaN();
    double lrrShift = std::numeric_limits<double>::quiet_NaN();
    char sex = 'U';
};

// The figures and sex of one sample: x holds its values of the map's X and Y markers (NaN
// where missing), read at markers.at,
// autosomeLrr its autosomes' LRR as read (missing: -1000).
SexFigures InferSex(const SexCheckMarkers& markers, const ExtraSignals& x,
                    const Vector<float>& autosomeLrr);

}  // namespace arraycnv

#endif
