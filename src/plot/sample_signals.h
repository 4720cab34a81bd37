#ifndef ARRAYCNV_PLOT_SAMPLE_SIGNALS_H
#define ARRAYCNV_PLOT_SAMPLE_SIGNALS_H

#include <optional>
#include <string>

#include "plot/plot_inputs.h"
#include "store/extra_markers.h"
#include "store/intensity.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// What the pictures read of one sample file at a time: the map's autosomes into the store,
// and the X and Y markers kept beside the map (when its folder has them) into a table of
// their own, so that calls on X and Y are drawn as the autosomes' are.
class PlottedSignals {
public:
    // For the map at mapPath: its X and Y markers from the file beside it, when there is one
    // (a map without X or Y has none). Throws InputError when that file cannot be read.
    explicit PlottedSignals(const std::string& mapPath);

    bool hasSexChromosomes() const { return markers_.has_value(); }

    // Reads the sample file at path into store and the X/Y table. Throws InputError naming the
    // file and the sample when it cannot be opened.
    void read(Intensity& store, const std::string& path, const std::string& id);

    // The markers of window with a signal, on an autosome (from store) or on X or Y.
    SignalPoints pointsIn(const Intensity& store, const GenomeWindow& window) const;

private:
    std::optional<SexChromosomeMarkers> markers_;
    ExtraMarkerTable table_{{}};
    ExtraSignals values_;
};

}  // namespace arraycnv

#endif
