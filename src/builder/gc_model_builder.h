#ifndef ARRAYCNV_BUILDER_GC_MODEL_BUILDER_H
#define ARRAYCNV_BUILDER_GC_MODEL_BUILDER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/marker_map.h"
#include "reference_folder/gc_model.h"

namespace arraycnv {

// Where a reference's GC model comes from; at most one of genomeFasta and gcTable is set.
struct GcModelSettings {
    std::string genomeFasta;   // window GC from this genome
    std::string gcTable;       // a ready GC table (Name, Chr, Position, GC percent, ...)
    bool synthetic = false;    // a synthetic landscape (for a synthesised map)
    std::vector<int> windows;  // window widths in bp, for the genome and the landscape
    std::uint64_t seed = 1;    // of the synthetic landscape
};

// The map's GC covariates, or nothing when no source is set. detail receives one line on what
// was done. A window wider than a chromosome is clipped to it (a warning on standard error
// names them). Throws InputError when the FASTA lacks a chromosome of the map or ends before
// one of its markers, when the table is unusable (see ReadGcTable), or when a column of the
// table's or the genome's GC has no spread over the map's markers (see UsableSpread).
std::optional<GcCovariates> BuildGcModel(const GcModelSettings& settings, const MarkerMap& map,
                                         std::string& detail);

}  // namespace arraycnv

#endif
