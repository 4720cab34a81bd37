#ifndef ARRAYCNV_MOSAIC_MOSAIC_MARKERS_H
#define ARRAYCNV_MOSAIC_MOSAIC_MARKERS_H

#include <string>
#include <vector>

#include "mosaic/centromeres.h"
#include "store/intensity.h"

namespace arraycnv {

// One chromosome of the mosaic caller's map: genome-wide markers [first, first + count).
struct MosaicChromosome {
    std::string label;
    int first = 0;
    int count = 0;
    int centromere = 0;  // p/q border in base pairs; 0: unknown, the chromosome is one piece
};

// What the mosaic caller reads of the reference, genome-wide in the store's marker order.
struct MosaicMarkers {
    std::vector<MosaicChromosome> chromosomes;  // those that hold markers, in map order
    std::vector<int> position;                  // base pairs
    // Population B allele frequency in (0, 1); negative for a marker without one (a
    // copy-number probe, or a map without frequencies), whose BAF is used only inside the
    // heterozygous band.
    std::vector<float> frequency;
};

// The autosomes of store that hold markers, with frequencies (genome-wide, store order,
// negative where none; e.g. the likelihood caller's HmmMarkers::frequency) and the build's
// centromeres by the chromosomes' labels.
MosaicMarkers MakeMosaicMarkers(const Intensity& store, const Vector<double>& frequency,
                                GenomeBuild build);

}  // namespace arraycnv

#endif
