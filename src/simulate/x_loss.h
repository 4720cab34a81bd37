#ifndef ARRAYCNV_SIMULATE_X_LOSS_H
#define ARRAYCNV_SIMULATE_X_LOSS_H

#include <string>
#include <vector>

#include "formats/mosaic_truth.h"
#include "model/marker_map.h"
#include "model/rng.h"
#include "model/sample_signal.h"
#include "simulate/sex_chromosomes.h"

namespace arraycnv {

// A woman's loss of one X in a share fraction of her cells: every X marker of reference
// (lrr and baf by the index of its markers, X before Y) outside her X CNVs cnvs (sorted, as
// PlantSexChromosomeCnvs draws them) rewritten as a mosaic loss (ApplyMosaicChange) of one of
// two copies, whose alleles are drawn afresh with the marker's frequency (0.5 when unknown,
// none for a copy-number probe).
void ApplyXLoss(const SexChromosomeReference& reference, const std::vector<SexChromosomeCnv>& cnvs,
                double fraction, const SampleSettings& settings, Rng& rng, std::vector<float>& lrr,
                std::vector<float>& baf);

// The truth row of that loss in sample id: chromosome X with the prefix of the map's autosome
// labels ("chrX" beside "chr7"), from the first to the last X marker, type loss.
MosaicTruthRow XLossTruth(const std::string& id, const MarkerMap& map,
                          const SexChromosomeMarkers& markers, double fraction);

}  // namespace arraycnv

#endif
