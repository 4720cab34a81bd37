/*
 * Reads a sample's intensities and returns its points in a window on any chromosome. Autosomes
 * come from the store, X and Y from values_, which read fills alongside it. So read must run
 * before pointsIn, and pointsIn needs the store of that same read.
 */
#include "plot/sample_signals.h"

#include <cmath>
#include <iostream>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "store/intensity_reader.h"
#include "reference_folder/sex_chromosome_reference.h"

namespace arraycnv {

PlottedSignals::PlottedSignals(const std::string& mapPath) {
    std::optional<SexChromosomeReference> reference = LoadSexChromosomeReference(mapPath);
    // Without a reference markers_ stays empty: read then takes the plain path, and pointsIn gives
    // no points on X and Y.
    if (!reference) return;
    markers_ = std::move(reference->markers);
    // Uses markers_, because the line above has moved the markers out of reference.
    table_ = ExtraMarkerTable(markers_->name);
}

void PlottedSignals::read(Intensity& store, const std::string& path, const std::string& id) {
    bool opened = false;
    if (markers_) {
        const IntensityFileRead file = ReadIntensityFileWithExtraMarkers(
            store, path, store.LRR, store.BAF, table_, values_);
        opened = file.opened;
        // The reason goes to the error stream; the exception below names only file and sample.
        if (!opened) std::cerr << IntensityFileNotOpened(path, file.openError) << std::endl;
    } else {
        opened = store.readINTFileAllChr(path) == 0;
    }
    if (!opened)
        throw InputError("Intensity file " + path + " of sample " + id + " could not be opened");
}

SignalPoints PlottedSignals::pointsIn(const Intensity& store, const GenomeWindow& window) const {
    if (!IsSexChromosome(window.chr)) return PointsInWindow(store, window);
    SignalPoints points;
    if (!markers_) return points;
    const char chr = window.chr == kChromosomeX ? 'X' : 'Y';
    for (int i = 0; i < markers_->size(); ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const long long position = markers_->pos[k];
        // X and Y markers share one list, so each is tested for its chromosome; k indexes markers_
        // and values_ alike.
        if (markers_->chr[k] != chr || position < window.start || position > window.end) continue;
        // A marker the file lacks, or holds no number for, is NaN in both.
        if (std::isnan(values_.lrr[k])) continue;
        points.position.push_back(position);
        points.lrr.push_back(values_.lrr[k]);
        points.baf.push_back(values_.baf[k]);
    }
    return points;
}

}  // namespace arraycnv
