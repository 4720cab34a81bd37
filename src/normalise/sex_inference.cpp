/*
 * Infers a sample's sex from two readings of chromosome X, and names one only when they agree.
 * SexCheckMarkersOf picks the markers from the map; InferSex then uses their indices to read the
 * sample's values, so x must follow the same map order. Too little data leaves a figure NaN and
 * the sex at its default.
 */
#include "normalise/sex_inference.h"

#include <cmath>

#include "containers/order_statistics.h"
#include "store/intensity.h"
#include "store/missing_lrr.h"

namespace arraycnv {

SexCheckMarkers SexCheckMarkersOf(const SexChromosomeMarkers& markers,
                                  const std::vector<PositionRange>& pseudoautosomal) {
    SexCheckMarkers check;
    for (int i = 0; i < markers.size(); ++i) {
        if (markers.chr[i] != 'X' || InRanges(pseudoautosomal, markers.pos[i])) continue;
        check.at.push_back(i);
        const double p = markers.pfb[i];
        check.informative.push_back(p >= kHetFrequencyLow && p <= kHetFrequencyHigh);
    }
    return check;
}

SexFigures InferSex(const SexCheckMarkers& markers, const ExtraSignals& x,
                    const Vector<float>& autosomeLrr) {
    SexFigures figures;
    std::vector<float> autosomes;
    autosomes.reserve(static_cast<std::size_t>(autosomeLrr.dim()));
    for (int g = 0; g < autosomeLrr.dim(); ++g)
        if (!IsMissingLrrCode(autosomeLrr[g]) && std::isfinite(autosomeLrr[g]))
            autosomes.push_back(autosomeLrr[g]);
    const double autosomeMedian = autosomes.empty() ? std::numeric_limits<double>::quiet_NaN()
                                                    : Median(autosomes);
    int informative = 0, heterozygous = 0;
    std::vector<float> lrr;
    for (std::size_t i = 0; i < markers.at.size(); ++i) {
        const std::size_t k = static_cast<std::size_t>(markers.at[i]);
        if (std::isnan(x.lrr[k])) continue;
        // Added before the tests below, so uninformative and no-copy markers still count towards
        // the LRR shift.
        lrr.push_back(x.lrr[k]);
        // A marker at the no-copy level (a male's lost X) has a BAF of noise, not a genotype.
        if (!markers.informative[i] || x.lrr[k] < autosomeMedian - kNoCopyLrrDrop) continue;
        // With an autosome median of 0.1, markers below -1.4 do not get here. A NaN median makes
        // that comparison false and drops none.
        ++informative;
        heterozygous += x.baf[k] >= kHetBafLow && x.baf[k] <= kHetBafHigh;
    }
    if (informative >= kMinSexMarkers)
        figures.hetShare = static_cast<double>(heterozygous) / informative;
    if (static_cast<int>(lrr.size()) >= kMinSexMarkers && !autosomes.empty())
        figures.lrrShift = Median(lrr) - autosomeMedian;
    if (std::isnan(figures.hetShare) || std::isnan(figures.lrrShift)) return figures;
    // A share from 0.05 to 0.15 gives 0, which equals neither letter and so ends as U. A share of
    // 0.02 with a shift of -0.25 gives M; with a shift of 0.1 it gives U.
    const char byHet = figures.hetShare < kMaleHetShare     ? 'M'
                       : figures.hetShare > kFemaleHetShare ? 'F'
                                                            : 0;
    const char byLrr = figures.lrrShift < kMaleLrrShift ? 'M' : 'F';
    figures.sex = byHet == byLrr ? byHet : 'U';
    return figures;
}

}  // namespace arraycnv
