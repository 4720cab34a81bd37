#ifndef ARRAYCNV_SIMULATE_SEX_CHROMOSOMES_H
#define ARRAYCNV_SIMULATE_SEX_CHROMOSOMES_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/rng.h"
#include "model/sample_signal.h"
#include "reference_folder/sex_chromosome_reference.h"

namespace arraycnv {

// True when sample k (0-based) of a cohort with a male share `maleShare` is male: the males
// are spread evenly through the cohort (with 0.5, every second sample, starting at the second).
bool IsMaleSample(int k, double maleShare);

// Copies of marker i in a sample of that sex: X two in females and in the pseudo-autosomal
// ranges, one elsewhere in males; Y one in males, none in females.
int SexChromosomeCopies(const SexChromosomeReference& reference, int i, bool male);

// A CNV on X or Y of one sample (simulate/sex_chromosome_cnvs.h plants them): a range of the
// reference's X and Y markers (indices into SexChromosomeMarkers, both ends included) on one
// chromosome, where the sample's normal copy count is the same throughout, the copy number
// there, and which of two normal copies a one-copy loss keeps and a gain repeats (0 where
// there is one copy).
struct SexChromosomeCnv {
    int first = 0;
    int last = 0;
    int cn = 0;
    int copied = 0;
};

// LRR and BAF of every X and Y marker of one sample, drawn from rng under the sample's signal
// settings at the marker's copies: each copy carries B with the marker's frequency (0.5 when
// unknown, never for a copy-number probe). A female's Y markers are at the noise level of no
// copy. Within a CNV of cnvs (sorted, apart) the copy number is the CNV's: a one-copy loss
// keeps the copy it names, a gain repeats it, so that a male's gain of X or Y carries one
// allele twice and his BAF stays at 0 or 1.
void SimulateSexChromosomeSignals(const SexChromosomeReference& reference, bool male,
                                  const std::vector<SexChromosomeCnv>& cnvs,
                                  const SampleSettings& settings, Rng& rng, std::vector<float>& lrr,
                                  std::vector<float>& baf);

}  // namespace arraycnv

#endif
