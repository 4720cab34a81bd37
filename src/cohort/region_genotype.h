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
inline constexpr std::array<double, kGenotypedCopies> kCopyNumberPrior = {0.01, 0.03, 0.92, 0.03, 0.01};

// Normalised LRR (the normaliser's rank normal scores, outliers in robust SDs) of a marker of
// each copy number: mean and SD. Two copies are the bulk, N(0, 1); a one-copy loss lies in
// the far tail the ranks compress (raw -0.66 is some 5 robust SDs), no copy beyond the
// outlier limit, where values are divided by the SD; gains as losses, less far.
inline constexpr std::array<double, kGenotypedCopies> kNormalisedLrrMean = {-25.0, -3.5, 0.0, 2.0, 3.2};
inline constexpr std::array<double, kGenotypedCopies> kNormalisedLrrSd = {12.0, 1.5, 1.0, 1.2, 1.5};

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
// of outliers uniform over +-20; BAF, at informative markers (population BAF in [0.05, 0.95]) with a value: a mixture of
// the copy number's genotype centres j/k weighted binomially by the population BAF, each a
// normal of the model's BAF SD (halved at 0 and 1, where the values pile up), with the model's
// share of uniform outliers; no copy is uniform BAF. The posterior takes kCopyNumberPrior.
RegionGenotype GenotypeRegion(const TrioMemberSignals& sample, const Intensity& store,
                              const Vector<float>& populationBAF, int chr, int first, int last,
                              const SignalModel& model = {});

// Genotype quality of log-likelihoods under kCopyNumberPrior: -10 log10 of the posterior of
// every copy number but the best, rounded and capped at kMaxGenotypeQuality; best receives
// the most probable copy number.
int GenotypeQuality(const std::array<double, kGenotypedCopies>& logLikelihood, int& best);

}  // namespace arraycnv

#endif
