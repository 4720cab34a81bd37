/*
 * Loads one sample's normalised signals and measures them over the region of a call.
 * LoadTrioMemberSignals has to come first, as MeasureRegion and LeaveOneOutRegionScore only read
 * what it filled in. Regions are given by marker index within a chromosome, while the signals are
 * stored genome-wide, so both functions add the chromosome's start from the store.
 */
#include "family/sample_signals.h"

#include <limits>

#include "detect/boundary_refinement.h"
#include "detect/deletion.h"
#include "detect/duplication_window.h"
#include "detect/leave_one_out.h"
#include "detect/sample_calling.h"
#include "detect/segment_scan.h"
#include "pipeline/chromosome_visits.h"
#include "text_io/input_error.h"
#include "store/missing_lrr.h"

namespace arraycnv {

TrioMemberSignals LoadTrioMemberSignals(const Intensity& store, const std::string& path) {
    TrioMemberSignals s;
    const IntensityFileRead read = store.ReadIntensityFile(path, s.lrr, s.baf);
    if (!read.opened) throw InputError(IntensityFileNotOpened(path, read.openError));
    if (read.markersFound == 0)
        throw InputError("Intensity file " + path + ": no marker of the map found");
    if (s.lrr.dim() == 0) throw InputError("Intensity file " + path + ": the marker map is empty");
    // Recorded before NormaliseSampleSignals, which changes s.lrr in place; afterwards the values
    // are no longer those of the file.
    s.measured.resize(static_cast<std::size_t>(s.lrr.dim()));
    for (int g = 0; g < s.lrr.dim(); ++g)
        s.measured[static_cast<std::size_t>(g)] = IsGoodLrr(s.lrr[g]);
    const Vector<float> quality = NormaliseSampleSignals(s.lrr, s.baf);
    s.lrrMedian = quality[0];
    s.robustSd = quality[1];
    s.passesQuality = PassesQualityGate(s.robustSd);
    return s;
}

double RegionFigures::heterozygousShare() const {
    return informative == 0 ? std::numeric_limits<double>::quiet_NaN()
                            : static_cast<double>(heterozygous) / informative;
}

RegionFigures MeasureRegion(const TrioMemberSignals& sample, const Intensity& store,
                            const Vector<float>& populationBAF, int chr, int first, int last) {
    RegionFigures f;
    const int offset = store.chrStart[chr];
    // Needs first <= last, since this count divides the sum below.
    f.markers = last - first + 1;
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
        const int g = offset + i;
        // The sum takes in unmeasured markers as well, to match the division by all markers. The
        // counts that follow are nested, each a subset of the one before.
        sum += sample.lrr[g];
        if (!sample.measured[static_cast<std::size_t>(g)]) continue;
        ++f.measured;
        if (!IsInformative(populationBAF[g])) continue;
        ++f.informative;
        f.heterozygous += IsHeterozygous(sample.baf[g]);
    }
    f.meanLrr = sum / f.markers;
    f.score = WindowScore(sample.lrr.data() + offset, first, last);
    return f;
}

float LeaveOneOutRegionScore(const TrioMemberSignals& sample, const Intensity& store, int chr,
                             int first, int last, bool loss) {
    if (last <= first) return std::numeric_limits<float>::quiet_NaN();
    const int offset = store.chrStart[chr];
    // Indexed from 0 and signed so that the change is positive: for a loss over markers 10 to 12,
    // an LRR of -0.5 at marker 11 becomes 0.5 at index 1.
    Vector<float> towards(last - first + 1, 0.0f);
    for (int i = first; i <= last; ++i) {
        const float v = sample.lrr[offset + i];
        towards[i - first] = loss ? -v : v;
    }
    return StoredScore(LeaveOneOutScore(towards, 0, last - first));
}

}  // namespace arraycnv
