#include "hmm/sex_chromosome_caller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "containers/order_statistics.h"
#include "hmm/copy_states.h"
#include "hmm/emissions.h"
#include "hmm/likelihood_caller.h"
#include "hmm/path_fit.h"
#include "store/chromosome_number.h"
#include "store/missing_lrr.h"

namespace arraycnv {
namespace {

// A stretch's own median stands for its normal level, and its own spread (when wider than
// the model's there) is narrowed to the model's, from this many markers with LRR; a shorter
// one keeps the autosomes' level (moved by the one-copy mean where it has one copy).
constexpr int kFewestLevelMarkers = 30;

// Neighbours farther apart than this count as this far apart. The transitions let a CNV end
// between two markers with a chance that grows with their distance, as fits a dense map; on
// a sparse X or Y (few Y probes, some 100-200 kb apart) that chance nears 1 at every marker,
// and no CNV of more than a few markers could be called there.
constexpr int kLongestStep = 20000;

HmmMarkers MarkersOf(const SexChromosomeMarkers& map) {
    HmmMarkers markers;
    const int n = static_cast<int>(map.pos.size());
    markers.position = Vector<int>(map.pos);
    for (int i = 1; i < n; ++i)
        markers.position[i] = markers.position[i - 1] +
                              std::clamp(map.pos[i] - map.pos[i - 1], 0, kLongestStep);
    markers.frequency.resize(n);
    for (int i = 0; i < n; ++i) markers.frequency[i] = MarkerFrequency(map.name[i], map.pfb[i]);
    return markers;
}

// The copy-number class of a state around a normal copy number: -1 a loss, 0 the normal,
// +1 a gain. Two copies of one allele (LOH) are normal around two copies, a gain around one.
int Direction(std::uint8_t state, bool oneCopy) {
    if (oneCopy) return state == kCN0 ? -1 : (state == kCN1 ? 0 : 1);
    switch (state) {
        case kCN0:
        case kCN1:
            return -1;
        case kCN3:
        case kCN4:
            return 1;
        default:
            return 0;
    }
}

// Moves lrr's markers [begin, end) that have LRR to the stretch's normal level: its median
// (taken from original, the sample's own values) goes to the autosomes' median, moved by the
// one-copy mean where oneCopy, and its spread is narrowed to the model's there when wider.
// A stretch of fewer than kFewestLevelMarkers markers with LRR keeps the autosomes' level.
// Returns the number of markers with LRR.
long LevelStretch(const std::vector<float>& original, int begin, int end, bool oneCopy,
                  const SampleNoise& noise, std::vector<float>& lrr) {
    std::vector<float> values;
    for (int i = begin; i < end; ++i)
        if (IsPresentFiniteLrr(original[static_cast<std::size_t>(i)]))
            values.push_back(original[static_cast<std::size_t>(i)]);
    // The normal level and the spread the model expects there.
    const double normal = noise.lrrMedian + (oneCopy ? kLrrMean[1] : 0.0);
    const double spread = noise.robustSd * (oneCopy ? kLrrSd[1] / kLrrSd[2] : 1.0);
    double median = normal, scale = 1.0;
    if (static_cast<int>(values.size()) >= kFewestLevelMarkers) {
        median = LowerMedian(values);
        const double own = RobustSd(values, median);
        if (own > spread) scale = spread / own;
    }
    for (int i = begin; i < end; ++i) {
        float& v = lrr[static_cast<std::size_t>(i)];
        if (IsPresentFiniteLrr(v)) v = static_cast<float>(normal + (v - median) * scale);
    }
    return static_cast<long>(values.size());
}

// Sets the copy number and log-likelihood ratio of call c, a run of the given direction (-1 a
// loss, +1 a gain) whose states' summed log emissions are l, against the normal copy number
// (one copy where oneCopy, else two).
void ScoreRun(const StateValues& l, int direction, bool oneCopy, SexChromosomeCall& c) {
    const double normalFit = oneCopy ? l[kCN1] : std::max(l[kCN2], l[kLOH]);
    const double threeOrMore = std::max(l[kCN3], l[kCN4] - kFourCopyPenalty);
    if (direction < 0) {
        c.copies = oneCopy || l[kCN0] > l[kCN1] ? 0 : 1;
        c.llr = l[c.copies == 0 ? kCN0 : kCN1] - normalFit;
    } else if (oneCopy && std::max(l[kCN2], l[kLOH]) >= threeOrMore) {
        c.copies = 2;
        c.llr = std::max(l[kCN2], l[kLOH]) - normalFit;
    } else {
        c.copies = 3;
        c.llr = threeOrMore - normalFit;
    }
}

}  // namespace

SexChromosomeCaller::SexChromosomeCaller(const SexChromosomeMarkers& markers,
                                         const std::vector<PositionRange>& pseudoautosomal)
    : markers_(MarkersOf(markers)), frequencies_(markers_) {
    const int n = markers.size();
    xCount_ = static_cast<int>(std::count(markers.chr.begin(), markers.chr.end(), 'X'));
    // A male's X changes its normal copy number at the ends of each pseudo-autosomal range; a
    // female's X, and Y, are one stretch each.
    for (int i = 0; i < n;) {
        const std::size_t at = static_cast<std::size_t>(i);
        const char chr = markers.chr[at];
        const bool par = chr == 'X' && InRanges(pseudoautosomal, markers.pos[at]);
        int j = i + 1;
        while (j < n && markers.chr[static_cast<std::size_t>(j)] == chr &&
               (chr == 'X' &&
                InRanges(pseudoautosomal, markers.pos[static_cast<std::size_t>(j)])) == par)
            ++j;
        maleStretches_.push_back(Stretch{chr == 'X' ? kChromosomeX : kChromosomeY, i, j, par});
        i = j;
    }
    if (xCount_ > 0) femaleStretches_.push_back(Stretch{kChromosomeX, 0, xCount_, false});
    if (n > xCount_) femaleStretches_.push_back(Stretch{kChromosomeY, xCount_, n, false});
    femaleTwoCopies_ = Table(femaleStretches_, kCN2);
    maleTwoCopies_ = Table(maleStretches_, kCN2);
    maleOneCopy_ = Table(maleStretches_, kCN1);
    names_ = MarkerNameList::Of(markers.name);
    xPositions_ = Vector<int>(xCount_, 0);
    yPositions_ = Vector<int>(n - xCount_, 0);
    for (int i = 0; i < n; ++i)
        (i < xCount_ ? xPositions_[i]
                     : yPositions_[i - xCount_]) = markers.pos[static_cast<std::size_t>(i)];
}

// Each stretch is a chromosome of its own to the transitions: none across its ends.
std::unique_ptr<TransitionTable> SexChromosomeCaller::Table(const std::vector<Stretch>& stretches,
                                                            CopyState normal) const {
    HmmMarkers layout = markers_;
    layout.chrStart.assign(stretches.size() + 2, static_cast<int>(markers_.position.size()));
    for (std::size_t k = 0; k < stretches.size(); ++k) layout.chrStart[k + 1] = stretches[k].begin;
    return std::make_unique<TransitionTable>(layout, Transitions(1.0, normal));
}

MarkerNames SexChromosomeCaller::names(int chr) const {
    const int n = static_cast<int>(markers_.position.size());
    return chr == kChromosomeX ? names_.names(0, xCount_) : names_.names(xCount_, n - xCount_);
}

const Vector<int>& SexChromosomeCaller::positions(int chr) const {
    return chr == kChromosomeX ? xPositions_ : yPositions_;
}

void SexChromosomeCaller::collectCalls(const PathFit& fit, const Stretch& s, bool oneCopy,
                                       int shortest, long scanned,
                                       const HmmCalibration& calibration,
                                       std::vector<SexChromosomeCall>& calls) const {
    const std::size_t n = static_cast<std::size_t>(s.end - s.begin);
    const std::vector<std::uint8_t>& path = fit.path;
    const int chromosomeStart = s.chr == kChromosomeX ? 0 : xCount_;
    for (std::size_t i = 0; i < n;) {
        const int direction = Direction(path[i], oneCopy);
        std::size_t j = i + 1;
        while (j < n && Direction(path[j], oneCopy) == direction) ++j;
        if (direction != 0 && static_cast<int>(j - i) >= shortest) {
            SexChromosomeCall c;
            c.chr = s.chr;
            c.first = s.begin + static_cast<int>(i) - chromosomeStart;
            c.last = s.begin + static_cast<int>(j) - 1 - chromosomeStart;
            ScoreRun(fit.over(static_cast<int>(i), static_cast<int>(j) - 1), direction, oneCopy, c);
            const DirectionCalibration& d = direction < 0 ? calibration.deletion
                                                          : calibration.duplication;
            c.expected = ExpectedNullCalls(d, scanned, c.llr);
            if (c.expected <= kMostExpected) calls.push_back(c);
        }
        i = j;
    }
}

std::vector<SexChromosomeCall> SexChromosomeCaller::call(const ExtraSignals& xy,
                                                         const SampleNoise& noise, char sex,
                                                         int chr, int minMarkers,
                                                         const HmmCalibration& calibration) const {
    std::vector<SexChromosomeCall> calls;
    if (!noise.callable || (sex != 'M' && sex != 'F')) return calls;
    const bool male = sex == 'M';
    const std::vector<Stretch>& stretches = male ? maleStretches_ : femaleStretches_;
    auto called = [&](const Stretch& s) {
        return (chr == 0 || chr == s.chr) && (s.chr == kChromosomeX || male) && s.end > s.begin;
    };
    // The stretches' LRR, each moved to its normal level, and the markers scanned.
    std::vector<float> lrr = xy.lrr;
    long scanned = 0;
    for (const Stretch& s : stretches)
        if (called(s))
            scanned += LevelStretch(xy.lrr, s.begin, s.end, male && !s.pseudoautosomal, noise, lrr);

    SampleEmissions emissions(markers_, frequencies_, noise);
    const int shortest = std::max(minMarkers, kShortestSegment);
    PathFit fit;
    for (const Stretch& s : stretches) {
        if (!called(s)) continue;
        const bool oneCopy = male && !s.pseudoautosomal;
        fit.fit(emissions, lrr.data(), xy.baf.data(), s.begin, s.end,
                !male ? *femaleTwoCopies_ : (oneCopy ? *maleOneCopy_ : *maleTwoCopies_));
        collectCalls(fit, s, oneCopy, shortest, scanned, calibration, calls);
    }
    std::stable_sort(calls.begin(), calls.end(),
                     [](const SexChromosomeCall& a, const SexChromosomeCall& b) {
                         return a.chr != b.chr ? a.chr < b.chr : a.first < b.first;
                     });
    return calls;
}

}  // namespace arraycnv
