#ifndef ARRAYCNV_SIMULATE_COHORT_H
#define ARRAYCNV_SIMULATE_COHORT_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/marker_map.h"
#include "model/mosaic.h"
#include "model/sample_signal.h"
#include "simulate/cnv_planting.h"
#include "simulate/mosaic_events.h"
#include "simulate/phased_genotypes.h"
#include "simulate/cohort_vcf.h"
#include "simulate/common_cnvs.h"
#include "simulate/sex_chromosomes.h"
#include "formats/truth_file.h"

namespace arraycnv {

// A simulated cohort: how many samples, their CNVs and their signals.
struct CohortSettings {
    int samples = 10;
    int nullSamples = 2;  // the last ones carry no CNV
    std::string idPrefix = "sim";
    std::uint64_t seed = 1;
    PlantingSettings planting;
    SampleSettings signal;
    // The reference's mosaic: its settings and the --seed it was built with. Samples drawn
    // from the same founders as the training panel share its linkage disequilibrium.
    MosaicSettings mosaic;
    std::uint64_t referenceSeed = 1;
    // GC-driven waves: sample k's LRR gains gcWave x (0.75 + 0.5 u) x gcWaveShape, u uniform
    // on [0, 1) from a stream of its own, so that the rest of the sample is the same as
    // without waves.
    double gcWave = 0.0;
    std::vector<float> gcWaveShape;
    // Share of male samples (IsMaleSample), and the reference's X and Y markers, which the
    // samples carry when set; each sample's come from a stream of its own, so that the rest
    // of the sample is the same as without them.
    double maleShare = 0.5;
    const SexChromosomeReference* sexChromosomes = nullptr;
    // CNVs planted on X and Y of each sample that carries CNVs (PlantSexChromosomeCnvs), from
    // a stream of their own, so that the rest of the sample is the same whatever the count.
    int sexChromosomeCnvs = 3;
    // Mosaic events in each sample that carries CNVs, placed and drawn from streams of their
    // own, so that without them (events 0) every file is the same as before.
    MosaicPlantingSettings mosaicEvents;
    // Phased genotypes in the cohort VCF (PhaseGenotypes), from a stream of their own per
    // sample; unphased (as before) without phasing.phased.
    PhasingSettings phasing;
    // CNVs of the population (DrawCommonCnvs), each carried by exactly its share of the
    // cohort's alleles, null samples' too (CommonCnvCarriers); the samples' own CNVs avoid
    // them. None: the cohort is the same as before the option.
    int commonCnvs = 0;
};

// The amplitude of sample k's GC wave.
double SampleGcWaveAmplitude(const CohortSettings& settings, int k);

// The signal settings of sample k: the cohort's, with its GC wave when the cohort has one.
SampleSettings SignalOfSample(const CohortSettings& settings, int k);

// The generator the reference builder draws its founder haplotypes from, for its seed.
Rng ReferenceFounderRng(std::uint64_t referenceSeed);

// The absolute path of the output folder, made when missing. Throws InputError when the path
// holds white space (the caller splits its sample list there) or cannot be made.
std::filesystem::path MakeOutputFolder(const std::string& outDir);

// Sample ID of sample k (0-based): the prefix and k + 1, zero-padded to the width of the count
// (at least two digits).
std::string SampleId(const CohortSettings& settings, int k);

// Truth rows of one sample's planted CNVs, with the map's names and positions and 1-based
// marker indices within the chromosome.
std::vector<TruthCnv> TruthOfSample(const std::string& id, const MarkerMap& map,
                                    const std::vector<PlantedCnv>& cnvs);

// Paths written by SimulateCohort.
struct CohortFiles {
    std::vector<std::string> intensityFiles;
    std::string sampleList;  // "<path>\t<id>" per sample, absolute paths
    std::string truth;
    std::string sexes;        // "<id>\t<M or F>" per sample; written only with sexChromosomes
    std::string mosaicTruth;  // the planted mosaic events and X losses; written with either
    std::string commonCnvs;   // CommonCnvTable; written only with settings.commonCnvs
};

// Writes into outDir (created if needed) one intensity file "<id>.txt" per sample,
// "samples.list" and "truth.tsv", and with settings.sexChromosomes "sexes.tsv" (a sample's X
// and Y CNVs follow its autosomes' in the truth), and with settings.commonCnvs
// "common_cnvs.tsv" (each sample's common CNVs are in the truth among its own), and with
// mosaic events or X losses (mosaicEvents.xLossFractions with sexChromosomes) "mosaic_truth.tsv",
// a woman's X loss after her autosomes' events. Sample k draws
// from its own random stream of the seed, so each sample is the same whatever the sample count
// but for the common CNVs it carries, which are spread over the whole cohort.
// progress(k, id) is called after sample k is written. With vcf, every sample is also added to it,
// with its genotypes. Throws InputError when a file cannot be written or the CNVs do not fit.
CohortFiles SimulateCohort(const MarkerMap& map, const CohortSettings& settings,
                           const std::string& outDir,
                           const std::function<void(int, const std::string&)>& progress,
                           CohortVcf* vcf = nullptr);

}  // namespace arraycnv

#endif
