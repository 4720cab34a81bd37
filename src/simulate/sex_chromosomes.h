#ifndef ARRAYCNV_SIMULATE_SEX_CHROMOSOMES_H
#define ARRAYCNV_SIMULATE_SEX_CHROMOSOMES_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/rng.h"
#include "model/signal_model.h"
#include "store/sex_chromosome_map.h"

namespace arraycnv {

// The reference's X and Y markers, for samples that carry them.
struct SexChromosomeReference {
    SexChromosomeMarkers markers;
    std::vector<PositionRange> pseudoautosomal;
};

// True when sample k (0-based) of a cohort with a male share `maleShare` is male: the males
// are spread evenly through the cohort (with 0.5, every second sample, starting at the second).
bool IsMaleSample(int k, double maleShare);

// Copies of marker i in a sample of that sex: X two in females and in the pseudo-autosomal
// ranges, one elsewhere in males; Y one in males, none in females.
int SexChromosomeCopies(const SexChromosomeReference& reference, int i, bool male);

// LRR and BAF of every X and Y marker of one sample, drawn from rng by the signal model at the
// marker's copies: each copy carries B with the marker's frequency (0.5 when unknown, never
// for a copy-number probe). A female's Y markers are at the noise level of no copy.
void SimulateSexChromosomeSignals(const SexChromosomeReference& reference, bool male,
                                  const SignalModel& model, Rng& rng, std::vector<float>& lrr,
                                  std::vector<float>& baf);

}  // namespace arraycnv

#endif
