#ifndef ARRAYCNV_FAMILY_SAMPLE_SIGNALS_H
#define ARRAYCNV_FAMILY_SAMPLE_SIGNALS_H

#include <cstdint>
#include <string>
#include <vector>

#include "containers/vector.h"
#include "store/intensity.h"

namespace arraycnv {

// One sample's genome-wide signals as the detectors see them (normalised LRR and BAF), which
// markers its file gave a value, and its quality figures.
struct TrioMemberSignals {
    Vector<float> lrr;
    Vector<float> baf;
    std::vector<std::uint8_t> measured;  // 1 where the file held an LRR value
    float lrrMedian = 0.0f;
    float robustSd = 0.0f;
    bool passesQuality = false;  // the caller's quality gate: such a sample gets calls
};

// Reads the sample's intensity file through the store's reader and normalises it as the caller
// does. Throws InputError naming the file when it cannot be opened or read, or holds no marker
// of the map.
TrioMemberSignals LoadTrioMemberSignals(const Intensity& store, const std::string& path);

// The figures of one sample over markers first..last (0-based, inclusive) of chromosome chr.
struct RegionFigures {
    int markers = 0;       // markers of the region
    int measured = 0;      // of those, with an LRR value in the file
    int informative = 0;   // measured markers whose population B-allele frequency is informative
    int heterozygous = 0;  // informative markers with a heterozygous BAF
    double meanLrr = 0.0;  // mean normalised LRR of the region
    // The detectors' window score over the region: the float sum of the normalised LRR from
    // the first marker on, times SegmentWeight(markers). Positive for a gain, negative for a
    // loss; a deletion's score is its negation.
    float score = 0.0f;

    // Share of heterozygous BAF among informative markers (NaN when there is none).
    double heterozygousShare() const;
};

RegionFigures MeasureRegion(const TrioMemberSignals& sample, const Intensity& store,
                            const Vector<float>& populationBAF, int chr, int first, int last);

// The window score of markers first..last (at least 2) without the one most in favour of the
// change, as the refine mode's leave-one-out test takes it: of the LRR for a gain, of the
// negated LRR for a loss, so a call resting on one extreme value scores low. NaN for a single
// marker.
float LeaveOneOutRegionScore(const TrioMemberSignals& sample, const Intensity& store, int chr,
                             int first, int last, bool loss);

}  // namespace arraycnv

#endif
