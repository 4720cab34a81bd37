#ifndef ARRAYCNV_COHORT_REGION_GENOTYPE_H
#define ARRAYCNV_COHORT_REGION_GENOTYPE_H

#include <array>

#include "containers/vector.h"
#include "family/sample_signals.h"
#include "model/signal_model.h"
#include "store/intensity.h"

namespace arraycnv {

// Copy numbers a region is genotyped for: 0 to 4.
inline constexpr int kGenotypedCopies = kMaxModelCopies + 1;

// Prior of each copy number in a sample at a region some sample of the cohort carries.
inline constexpr std::array<double, kGenotypedCopies> kCopyNumberPrior = {0.01, 0.03, 0.92, 0.03,
                                                                          0.01};

// Normalised LRR of a marker of each copy number, mean and SD. The normaliser gives rank
// normal scores within 6 robust SDs of the median and divides values beyond by the SD: two
// copies are the bulk, N(0, 1); the published raw means (-3.53, -0.66, 0, 0.40, 0.68) lie
// some 30, 5.5, 3.4 and 5.8 SDs of a sample of robust SD 0.12 out, the ranks pulling those
// within 6 SDs in, so that a one-copy loss spreads from the tail of the ranks (about -3)
// past the limit.
inline constexpr std::array<double, kGenotypedCopies> kNormalisedLrrMean = {-30.0, -4.5, 0.0, 2.5,
                                                                            3.5};
inline constexpr std::array<double, kGenotypedCopies> kNormalisedLrrSd = {11.0, 2.5, 1.0, 1.5, 1.8};

// Highest genotype quality written.
inline constexpr int kMaxGenotypeQuality = 99;

// One sample's copy number at a region, from its own signal over exactly the region's
// markers: the family tool's re-test figures (mean normalised LRR, heterozygous BAF share)
// and the likelihood of each copy number.
struct RegionGenotype {
    bool genotyped = false;  // enough markers with signal (kLeastMeasuredMarkers)
    int copies = 2;          // the most probable copy number
    int quality = 0;         // GQ: phred of the posterior that copies is wrong, capped
    RegionFigures figures;
    std::array<double, kGenotypedCopies> logLikelihood{};  // natural log, summed over markers
};

// Genotypes markers first..last (0-based, inclusive) of autosome chr in sample. LRR: each
// marker's normalised value against kNormalisedLrrMean and kNormalisedLrrSd, with a 1% share
// of outliers uniform over +-20; BAF, at informative markers (population BAF in [0.05, 0.95]) with
// a value: a mixture of the copy number's genotype centres j/k weighted binomially by the
// population BAF, each a normal of the model's BAF SD (halved at 0 and 1, where the values pile
// up), with the model's share of uniform outliers; no copy's BAF is half uniform, half one copy's.
// The posterior takes kCopyNumberPrior.
RegionGenotype GenotypeRegion(const TrioMemberSignals& sample, const Intensity& store,
                              const Vector<float>& populationBAF, int chr, int first, int last,
                              const SignalModel& model = {});

// Genotype quality of log-likelihoods under kCopyNumberPrior: -10 log10 of the posterior of
// every copy number but the best, rounded and capped at kMaxGenotypeQuality; best receives
// the most probable copy number.
int GenotypeQuality(const std::array<double, kGenotypedCopies>& logLikelihood, int& best);

}  // namespace arraycnv

#endif
