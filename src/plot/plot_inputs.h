#ifndef ARRAYCNV_PLOT_PLOT_INPUTS_H
#define ARRAYCNV_PLOT_PLOT_INPUTS_H

#include <string>
#include <vector>

#include "store/chromosome_number.h"
#include "store/intensity.h"

namespace arraycnv {

// A stretch of one chromosome in base pairs, both ends inclusive.
struct GenomeWindow {
    int chr = 0;
    long long start = 0;
    long long end = 0;
};

// Parses "3:1000-2000" or "chr3:1000-2000" (commas in the numbers allowed; X, chrX, Y, chrY
// too). Throws InputError naming the text when it is not such a region on autosomes
// 1..autosomes, X or Y with start <= end.
GenomeWindow ParseRegion(const std::string& text, int autosomes = kClassicAutosomes);

// The markers of a window that carry a signal: position and the sample's raw LRR and BAF
// from the store, in marker order. Markers the sample's file left missing are not included.
struct SignalPoints {
    std::vector<long long> position;
    std::vector<float> lrr;
    std::vector<float> baf;
};

SignalPoints PointsInWindow(const Intensity& store, const GenomeWindow& window);

// The window shown around a call: flank base pairs on each side, where flank is the call's
// own length but at least minFlank, so small calls still show their surroundings.
GenomeWindow ContextWindow(const GenomeWindow& call, long long minFlank);

}  // namespace arraycnv

#endif
