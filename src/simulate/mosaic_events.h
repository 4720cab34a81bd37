#ifndef ARRAYCNV_SIMULATE_MOSAIC_EVENTS_H
#define ARRAYCNV_SIMULATE_MOSAIC_EVENTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/marker_map.h"
#include "model/mosaic.h"
#include "model/rng.h"
#include "model/sample_signal.h"
#include "formats/mosaic_truth.h"

namespace arraycnv {

// What a mosaic event does to one haplotype in a share of the cells.
enum class MosaicChange { Loss, Gain, CnLoh };

// "loss", "gain" or "cnloh"; ParseMosaicChange reads them back (false for other text).
const char* MosaicChangeName(MosaicChange change);
bool ParseMosaicChange(const std::string& text, MosaicChange& change);

// Mosaic events planted in each sample that carries CNVs: each one's change, length and cell
// fraction drawn uniformly from the lists.
struct MosaicPlantingSettings {
    int events = 0;  // per sample; 0 plants none
    std::vector<MosaicChange> changes = {MosaicChange::Loss, MosaicChange::Gain,
                                         MosaicChange::CnLoh};
    std::vector<int> lengthsBp = {2000000, 5000000, 10000000};
    std::vector<double> fractions = {0.1, 0.2, 0.3, 0.5};
    int minGap = 100;  // markers kept free around each event and the sample's CNVs
    // Set, with a reference's X markers: each woman that carries CNVs also loses one X in a
    // share of her cells drawn from these (simulate/x_loss.h), from a stream of its own.
    std::vector<double> xLossFractions;
};

// A planted event on autosome chr, markers first..last within it (inclusive).
struct PlantedMosaic {
    int chr = 0;
    int first = 0;
    int last = 0;
    MosaicChange change = MosaicChange::Loss;
    double fraction = 0.0;
};

// Draws settings.events events on the map's autosomes, each within one chromosome and at
// least minGap markers from the others and from the CNVs of avoid, sorted by place. Throws
// InputError when they cannot all be placed.
std::vector<PlantedMosaic> PlantMosaicEvents(const MarkerMap& map,
                                             const MosaicPlantingSettings& settings,
                                             const std::vector<PlantedCnv>& avoid, Rng& rng);

// Rewrites one marker's LRR and BAF for a change in a share fraction of the cells, the change
// acting on the copy with allele changedAllele (1: B), the other copy carrying otherAllele:
// the LRR shifted by the model's LRR at one copy lost (or gained) times log2 of the copy ratio
// over log2 of one copy's, the BAF (not of a copy-number probe) drawn afresh around the
// marker's B-allele share, an outlier in settings.bafOutlierFraction of markers. A NaN LRR
// leaves the marker as it is, a NaN BAF stays NaN.
void ApplyMosaicChange(MosaicChange change, double fraction, int changedAllele, int otherAllele,
                       bool copyNumberProbe, const SampleSettings& settings, Rng& rng, float& lrr,
                       float& baf);

// The alleles (0 = A, 1 = B) of an event's two haplotypes over its markers first..last.
struct MosaicEventAlleles {
    std::vector<std::uint8_t> changed;  // of the haplotype lost, gained or copied over
    std::vector<std::uint8_t> other;
};

// Rewrites the markers of each event in a sample's genome-wide signals (map order): two fresh
// haplotypes of the mosaic for the event's stretch, one of them lost, gained or copied over
// the other in a share fraction of the cells; the LRR shifted by the model's LRR at one copy
// lost (or gained) times log2 of the copy ratio over log2 of one copy's, the BAF drawn around
// the stretch's B-allele share. NaN markers stay NaN; copy-number probes get the LRR shift only.
// With alleles, also each event's two haplotypes (one entry per event, in order).
void ApplyMosaicEvents(const MarkerMap& map, const HaplotypeMosaic& mosaic,
                       const std::vector<PlantedMosaic>& events, const SampleSettings& settings,
                       Rng& rng, std::vector<float>& lrr, std::vector<float>& baf,
                       std::vector<MosaicEventAlleles>* alleles = nullptr);

// The truth rows of one sample's events.
std::vector<MosaicTruthRow> MosaicTruthOfSample(const std::string& id, const MarkerMap& map,
                                                const std::vector<PlantedMosaic>& events);

}  // namespace arraycnv

#endif
