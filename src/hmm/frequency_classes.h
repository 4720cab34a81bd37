#ifndef ARRAYCNV_HMM_FREQUENCY_CLASSES_H
#define ARRAYCNV_HMM_FREQUENCY_CLASSES_H

#include <utility>
#include <vector>

#include "hmm/hmm_markers.h"

namespace arraycnv {

// The distinct population B allele frequencies of a run's genotyped markers and each marker's
// index among them (-1 for markers without one). Maps give frequencies to a few decimals, so
// tens of thousands of markers share each value; what depends only on the frequency (the BAF
// terms at the ends of the BAF range) is then worked out once per value and sample.
struct FrequencyClasses {
    // The classes of the markers' frequencies, numbered in the order they first occur.
    explicit FrequencyClasses(const HmmMarkers& markers);
    // Classes worked out before (by the constructor above, for the same markers); classOf may
    // be a view that outlives this.
    FrequencyClasses(Vector<int> classOf, std::vector<double> frequency)
        : classOf(std::move(classOf)), frequency(std::move(frequency)) {}

    Vector<int> classOf;            // by genome-wide marker index
    std::vector<double> frequency;  // by class
};

}  // namespace arraycnv

#endif
