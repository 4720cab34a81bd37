#ifndef ARRAYCNV_BUILDER_REFERENCE_BUILDER_H
#define ARRAYCNV_BUILDER_REFERENCE_BUILDER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/mosaic.h"
#include "model/signal_model.h"
#include "store/marker_naming_rule.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// Everything a reference build depends on; the same settings give byte-identical files.
struct ReferenceSettings {
    std::string outDir = "configfile";
    int platform = 0;     // 0: 550K, 1: 610K, 2: 660K file names
    std::string mapFile;  // marker map to use; synthesised when empty
    // --from-vcf: a cohort VCF or BCF whose sites are the map, with population frequencies
    // from its genotypes (or mean BAF); instead of mapFile.
    std::string vcfFile;
    int markers = 560000;  // markers of a synthesised map
    // Which names of the map are markers; unset: `all` when the map has names outside the
    // classic rule, else `classic`.
    std::optional<MarkerNamingRule> names;
    // --par: the pseudo-autosomal ranges of X, each of which must hold an X marker of the
    // map; unset: those of GRCh37.
    std::optional<std::vector<PositionRange>> pseudoautosomal;
    std::string genomeFasta;  // GC model from this genome (plain or bgzipped FASTA)
    std::string gcTable;      // GC model from this table (Name, Chr, Position, GC)
    std::vector<int> gcWindows = {1000000, 50000};  // GC window widths in bp
    std::string plinkPrefix;  // cohort PREFIX.bed/.bim/.fam; simulated panel when empty
    MosaicSettings mosaic;    // simulated panel and null-sample genotypes
    SignalModel model;        // model tables and null-sample signals
    int nullSamples = 200;    // null samples per p-value calibration
    // --mosaic-calibration: also the mosaic caller's null LOD distribution, in its own file
    // beside the marker map.
    bool mosaicCalibration = false;
    std::uint64_t seed = 1;
    int threads = 2;
    bool progress = true;  // progress bars on standard error
};

// Builds a complete configfile folder for settings.platform: marker map (and, when the map
// has X or Y markers, their own map file beside it), training genotypes,
// the four model tables and the p-value tables of every calibrated calling mode, and a GC
// model from the genome, the GC table or (for a synthesised map) a synthetic landscape. Reports its
// steps on standard error. Throws InputError on unreadable inputs or unwritable output; the
// target folder is then left as it was.
void BuildReference(const ReferenceSettings& settings);

}  // namespace arraycnv

#endif
