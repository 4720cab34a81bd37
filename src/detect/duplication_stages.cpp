#include "detect/duplication_stages.h"

#include <cmath>
#include <cstdlib>

#include "detect/segment_scan.h"

namespace arraycnv {

namespace {

// A local-search result becomes a candidate only above this stored score.
constexpr int kCandidateLimit = 4000000;
// Strong candidates have a duplication score above this.
constexpr double kStrongLimit = 5.6;
// A strong candidate longer than this opens a long region; a gap of up to this joins the next.
constexpr int kLongRegionLength = 15;
// Refined segments must score above this many times the square root of their length.
constexpr float kRefinedMean = 1.5f;
// End tolerance, in markers, for handing a strong candidate's score to a refined segment.
constexpr int kEndTolerance = 2;

}  // namespace

bool NeedsLocalSearch(int scanScore, float searchThreshold) {
    const double bound = (static_cast<double>(searchThreshold) + 0.2) * 1.0e6;
    return bound > static_cast<double>(scanScore);
}

bool IsStrongDuplication(int score) {
    return static_cast<double>(StoredScore(score)) > kStrongLimit;
}

std::vector<DuplicationRow> DuplicationCandidates(
    const Matrix<int>& scan, float searchThreshold,
    const std::function<LocalSearchResult(int first, int last)>& search) {
    std::vector<DuplicationRow> candidates;
    for (int i = 0; i < scan.num_rows(); ++i) {
        if (!NeedsLocalSearch(scan[i][2], searchThreshold)) {
            candidates.push_back({scan[i][0], scan[i][1], scan[i][2], scan[i][2]});
            continue;
        }
        const LocalSearchResult found = search(scan[i][0], scan[i][1]);
        if (found.score > kCandidateLimit)
            candidates.push_back({found.first, found.last, found.lrrScore, found.score});
    }
    return candidates;
}

std::vector<DuplicationRow> StrongCandidates(const std::vector<DuplicationRow>& candidates) {
    std::vector<DuplicationRow> strong;
    for (const DuplicationRow& candidate : candidates)
        if (IsStrongDuplication(candidate.score)) strong.push_back(candidate);
    return strong;
}

std::vector<DuplicationRow> LongRegions(const std::vector<DuplicationRow>& strong) {
    std::vector<DuplicationRow> regions;
    bool open = false;
    for (const DuplicationRow& t : strong) {
        if (open) {
            const int gap = t.first - regions.back().last;
            if (gap >= 0 && gap <= kLongRegionLength)
                regions.back().last = t.last;
            else
                open = false;
        }
        if (!open && t.length() > kLongRegionLength) {
            regions.push_back(t);
            open = true;
        }
    }
    return regions;
}

std::vector<DuplicationRow> RefinedSegments(const Vector<float>& lrr, int minLen,
                                            const std::vector<DuplicationRow>& regions) {
    std::vector<DuplicationRow> refined;
    for (const DuplicationRow& region : regions) {
        const int R = region.length();
        const Matrix<int> rescan = DetectSegment(lrr.data() + region.first, R, minLen, R);
        for (int h = 0; h < rescan.num_rows(); ++h) {
            const int len = rescan[h][1] - rescan[h][0] + 1;
            const double limit = MarkerCountRoot(len) * static_cast<double>(kRefinedMean);
            if (static_cast<double>(StoredScore(rescan[h][2])) > limit) {
                refined.push_back({rescan[h][0] + region.first, rescan[h][1] + region.first,
                                   rescan[h][2], rescan[h][2]});
            }
        }
    }
    return refined;
}

std::vector<DuplicationRow> AssembleDuplications(std::vector<DuplicationRow> refined,
                                                 const std::vector<DuplicationRow>& strong) {
    // Only the refined segments are matched, not the candidates appended below.
    const std::size_t refinedCount = refined.size();
    for (const DuplicationRow& t : strong) {
        bool intersects = false;
        for (std::size_t i = 0; i < refinedCount; ++i) {
            DuplicationRow& f = refined[i];
            if (t.first <= f.last && t.last >= f.first) {
                if (std::abs(t.first - f.first) <= kEndTolerance &&
                    std::abs(t.last - f.last) <= kEndTolerance)
                    f.score = t.score;
                intersects = true;
                break;
            }
        }
        if (!intersects) refined.push_back(t);
    }
    return refined;
}

}  // namespace arraycnv
