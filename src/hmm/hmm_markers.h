#ifndef ARRAYCNV_HMM_HMM_MARKERS_H
#define ARRAYCNV_HMM_HMM_MARKERS_H

#include <string>
#include <string_view>
#include <vector>

#include "containers/vector.h"
#include "store/intensity.h"

namespace arraycnv {

// What the likelihood caller reads of the marker map, genome-wide in the store's marker order
// (chromosome, then position). The columns are owned, or views of a mapped reference image.
struct HmmMarkers {
    // Autosome c spans [chrStart[c], chrStart[c + 1]); A + 2 slots for A autosomes.
    std::vector<int> chrStart = std::vector<int>(kClassicAutosomes + 2);
    Vector<int> position;  // base pairs
    // B allele frequency clamped to [0.001, 0.999]; negative for markers whose BAF carries no
    // genotype (copy-number probes, frequencies above 1 or unknown), which contribute LRR only.
    Vector<double> frequency;

    int autosomes() const { return static_cast<int>(chrStart.size()) - 2; }
};

// The frequency the likelihood caller gives a marker named name with population B allele
// frequency p (NaN when unknown): p clamped to [0.001, 0.999], or -1 for a copy-number probe
// (named cn...) or a frequency outside [0, 1].
double MarkerFrequency(std::string_view name, double p);

// The markers of store with the population B allele frequencies pfb (genome-wide, store order;
// NaN where the map gave none).
HmmMarkers MakeHmmMarkers(const Intensity& store, const std::vector<double>& pfb);

// The PFB column of the marker map file at path for the store's markers, genome-wide in store
// order (NaN for a marker the file gives no number for; a name listed twice takes its last
// line, as the store's name look-up does). Throws InputError naming the file when it cannot be
// opened.
std::vector<double> ReadMapFrequencies(const std::string& path, const Intensity& store);

}  // namespace arraycnv

#endif
