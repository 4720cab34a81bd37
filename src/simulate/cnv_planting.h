#ifndef ARRAYCNV_SIMULATE_CNV_PLANTING_H
#define ARRAYCNV_SIMULATE_CNV_PLANTING_H

#include <vector>

#include "model/rng.h"
#include "model/sample_signal.h"

namespace arraycnv {

// Where and how CNVs are planted in a simulated sample.
struct PlantingSettings {
    int cnvs = 20;      // per sample that carries CNVs
    int minLength = 3;  // markers; lengths are log-uniform over [minLength, maxLength]
    int maxLength = 300;
    bool copyNumber4 = false;  // draw copy number 4 besides 0, 1 and 3
    // Markers kept free between two CNVs, so that the caller sees each one on its own.
    int minGap = 100;
};

// The copy numbers a CNV against two copies draws from, equally likely: 0, 1, 3 (and 4).
std::vector<int> TwoCopyCnvNumbers(const PlantingSettings& settings);

// Orders CNVs by chromosome, then first marker.
void SortByPlace(std::vector<PlantedCnv>& cnvs);

// A CNV length in markers, log-uniform over the integers minLength..maxLength.
int DrawCnvLength(Rng& rng, int minLength, int maxLength);

// Draws settings.cnvs CNVs on the chromosomes of starts (ChromosomeStarts: first map index of
// autosomes 1..A, slot A + 1 the total): copy numbers 0, 1, 3 (and 4) equally likely, a start
// uniform over the genome's markers, no two CNVs overlapping or closer than minGap markers.
// Sorted by chromosome and first marker. Throws InputError when they cannot all be placed.
std::vector<PlantedCnv> PlantCnvs(const std::vector<int>& starts, const PlantingSettings& settings,
                                  Rng& rng);

// As PlantCnvs, but count CNVs drawn from copyNumbers, none of them overlapping or closer
// than minGap markers to a CNV of avoid (the avoided CNVs are not returned). With no CNV to
// avoid, settings.cnvs CNVs and PlantCnvs' copy numbers it draws what PlantCnvs draws.
std::vector<PlantedCnv> PlantCnvsAvoiding(const std::vector<int>& starts,
                                          const PlantingSettings& settings, int count,
                                          const std::vector<int>& copyNumbers,
                                          const std::vector<PlantedCnv>& avoid, Rng& rng);

}  // namespace arraycnv

#endif
