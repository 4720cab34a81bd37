#ifndef ARRAYCNV_MODEL_SAMPLE_SIGNAL_H
#define ARRAYCNV_MODEL_SAMPLE_SIGNAL_H

#include <array>
#include <cstdint>
#include <vector>

#include "model/marker_map.h"
#include "model/mosaic.h"
#include "model/rng.h"
#include "model/signal_model.h"

namespace arraycnv {

// How one simulated sample departs from the plain signal model.
struct SampleSettings {
    SignalModel model;
    double noiseScale = 1.0;     // multiplies every LRR sd
    double waveAmplitude = 0.0;  // LRR wave: amplitude * sin(2 pi position / period)
    double wavePeriodBp = 2000000.0;
    double bafDrift = 0.0;             // added to every BAF centre strictly between 0 and 1
    double nanFraction = 0.0;          // markers whose LRR and BAF are both NaN
    bool heavyTails = false;           // LRR noise Student t (4 dof) scaled to the same sd
    double bafOutlierFraction = 0.01;  // used instead of model.outlierFraction
    // GC-driven wave: LRR += gcWaveAmplitude * (*gcWaveShape)[g] at genome-wide marker g.
    const std::vector<float>* gcWaveShape = nullptr;
    double gcWaveAmplitude = 0.0;
};

// A genotype the simulation does not give: the markers of a CNV, whose copies are not two.
inline constexpr std::int8_t kUnknownGenotype = -1;

// A planted copy-number change: autosome number, first and last marker index within the
// chromosome (inclusive), copy number 0..4.
struct PlantedCnv {
    int chr = 0;
    int first = 0;
    int last = 0;
    int cn = 2;
};

// LRR and BAF of one marker at position pos with cn copies (0..4), b of them carrying B, under
// the sample's noise settings, with gcWave added to the LRR (its GC shape is not looked at).
void DrawMarker(Rng& rng, const SampleSettings& settings, int pos, int cn, int b, double gcWave,
                float& lrr, float& baf);

// Simulates one sample's genome-wide LRR and BAF in map order (resized to map.size()). Its
// genotypes are two fresh haplotypes of the mosaic. At copy number 1 one haplotype's allele
// remains; at 3 or 4 the extra copies carry one haplotype's allele. Copy-number probes carry
// no B allele (BAF near 0) and follow the LRR model. CNVs must not overlap. With bAlleles,
// also the genotype drawn at each marker: its count of B alleles (0..2) where the sample has
// two copies, kUnknownGenotype inside a CNV.
void SimulateSampleSignals(const MarkerMap& map, const HaplotypeMosaic& mosaic,
                           const std::vector<PlantedCnv>& cnvs, const SampleSettings& settings,
                           Rng& rng, std::vector<float>& lrr, std::vector<float>& baf,
                           std::vector<std::int8_t>* bAlleles = nullptr);

// Simulates a sample at copy number 2 everywhere whose B-allele count at marker g is
// bAlleles[g] (0..2), genome-wide in map order, with the same noise settings.
void SimulateNormalSignals(const MarkerMap& map, const std::vector<std::uint8_t>& bAlleles,
                           const SampleSettings& settings, Rng& rng, std::vector<float>& lrr,
                           std::vector<float>& baf);

// Simulates a sample from its two haplotypes, genome-wide in map order: at marker g haplotype
// k carries allele alleles[k][g] (0 = A, 1 = B) in copies[k][g] copies (0..3, together at
// most 4), with the same noise settings.
void SimulateHaplotypeSignals(const MarkerMap& map,
                              const std::array<std::vector<std::uint8_t>, 2>& alleles,
                              const std::array<std::vector<std::uint8_t>, 2>& copies,
                              const SampleSettings& settings, Rng& rng, std::vector<float>& lrr,
                              std::vector<float>& baf);

}  // namespace arraycnv

#endif
