/*
 * Decides how a child's call relates to its parents. CopiesFromCalls and CopiesFromSignal each
 * estimate a parent's copy number, from its own calls and from its re-tested signal; ClassifyCall
 * then asks of each parent whether it carries the change, is clean of it, or is neither. Carrying
 * needs one of the two estimates, while being clean needs a tested parent with enough markers and
 * neither estimate showing the change. The gap between the two leads to untestable.
 */
#include "family/inheritance.h"

#include <algorithm>
#include <cmath>

namespace arraycnv {
namespace {

constexpr double kHomozygousMean = -6.0;
// A carrier must reach both the score and the mean; falling short of either clean limit is enough
// to be clean. The limits lie apart on purpose: score 2.5 with mean 0.7 is neither.
constexpr float kCarrierScore = 3.0f;
constexpr double kCarrierMean = 0.8;
constexpr float kCleanScore = 2.0f;
constexpr double kCleanMean = 0.6;

// Types other than the two deletions are handled as gains throughout.
bool IsLoss(int type) { return type == kHomozygousDeletionType || type == kDeletionType; }

bool ShowsChange(int copies, bool loss) { return loss ? copies < 2 : copies > 2; }

// Does not look at tested, so a parent that failed the quality gate can still count as a carrier,
// though not as clean.
bool Carries(const ParentEvidence& p, bool loss) {
    return ShowsChange(p.calledCopies, loss) ||
           (p.signalCopies && ShowsChange(*p.signalCopies, loss));
}

bool HomozygousCarrier(const ParentEvidence& p) {
    return p.calledCopies == 0 || (p.signalCopies && *p.signalCopies == 0);
}

// Clean of the change: no call shows it and the signal shows no shift towards it, or one
// too weak to be a carrier's. A shift the other way is as clean as none.
bool Clean(const ParentEvidence& p, bool loss) {
    if (!p.tested || Carries(p, loss) || p.figures.measured < kLeastMeasuredMarkers) return false;
    // Signs are turned so that positive means towards the child's change. For a loss, a parent
    // with score 5 and mean 1 gives -5 and -1, and so is clean.
    const double towards = loss ? -p.figures.meanLrr : p.figures.meanLrr;
    const float score = loss ? -p.figures.score : p.figures.score;
    return score < kCleanScore || towards < kCleanMean;
}

// Why a parent that carries nothing is not clean either.
std::string Unclear(const ParentEvidence& p, const char* role) {
    // Checks in the same order as Clean, so the reason names the first condition that failed, for
    // example "mother failed the quality gate".
    if (!p.tested) return std::string(role) + " " + p.missing;
    if (p.figures.measured < kLeastMeasuredMarkers)
        return std::string(role) + " has too few markers with signal";
    return std::string(role) + "'s signal is unclear";
}

}  // namespace

const char* CallClassName(CallClass c) {
    switch (c) {
        case CallClass::kInheritedFather:
            return "inherited-father";
        case CallClass::kInheritedMother:
            return "inherited-mother";
        case CallClass::kInheritedBoth:
            return "inherited-both";
        case CallClass::kDeNovo:
            return "de-novo";
        case CallClass::kInconsistent:
            return "inconsistent";
        case CallClass::kUntestable:
            return "untestable";
    }
    return "untestable";
}

std::optional<int> CopiesFromSignal(const RegionFigures& f) {
    if (f.measured < kLeastMeasuredMarkers) return std::nullopt;
    const double m = f.meanLrr;
    const float s = f.score;
    // Goes by the mean alone and must come first, as such a low mean would otherwise pass for one
    // copy when the score is low too.
    if (m <= kHomozygousMean) return 0;
    if (s <= -kCarrierScore && m <= -kCarrierMean) return 1;
    if (s >= kCarrierScore && m >= kCarrierMean) return 3;
    if (std::fabs(s) < kCleanScore || std::fabs(m) < kCleanMean) return 2;
    // Between the limits, or with score and mean strongly pointing opposite ways, no copy number
    // is claimed.
    return std::nullopt;
}

int CopiesFromCalls(const std::vector<const ResultRow*>& parentCalls, const ResultRow& child) {
    const int markers = child.lastIndex - child.firstIndex + 1;
    int lossCover = 0, gainCover = 0;
    bool lossInside = false, gainInside = false, homozygous = false;
    for (const ResultRow* call : parentCalls) {
        if (call->chr != child.chr) continue;
        // Both ends are inclusive. Parent 10-19 and child 15-30 share 19 - 15 + 1 = 5 markers:
        // under half of the child's 16, but half of the parent's 10, so the call counts as inside.
        const int shared = std::min(call->lastIndex, child.lastIndex) -
                           std::max(call->firstIndex, child.firstIndex) + 1;
        if (shared <= 0) continue;
        // A parent's CNV lying mostly within a longer call of the child is passed on too.
        const bool inside = 2 * shared >= call->lastIndex - call->firstIndex + 1;
        if (IsLoss(call->type)) {
            lossCover += shared;
            lossInside = lossInside || inside;
            homozygous = homozygous || call->type == kHomozygousDeletionType;
        } else {
            gainCover += shared;
            gainInside = gainInside || inside;
        }
    }
    // Cover is summed over the parent's calls, so several short ones can reach half together.
    // Losses are weighed before gains and win when both qualify.
    if (2 * lossCover >= markers || lossInside) return homozygous ? 0 : 1;
    if (2 * gainCover >= markers || gainInside) return 3;
    return 2;
}

Classification ClassifyCall(int childType, const ParentEvidence& father,
                            const ParentEvidence& mother) {
    const bool loss = IsLoss(childType);
    const bool fc = Carries(father, loss);
    const bool mc = Carries(mother, loss);
    const bool fClean = Clean(father, loss);
    const bool mClean = Clean(mother, loss);
    // A child without any copy needs a deletion from each parent, so one carrier and one clean
    // parent contradict each other. One carrier and an unclear parent fall through to untestable.
    if (childType == kHomozygousDeletionType) {
        if (fc && mc) return {CallClass::kInheritedBoth, "both parents carry a deletion"};
        if (fc && mClean) return {CallClass::kInconsistent, "only the father carries a deletion"};
        if (mc && fClean) return {CallClass::kInconsistent, "only the mother carries a deletion"};
    } else {
        // Parents without a copy have none to pass on, yet the child has one. This must precede
        // the next test, which such parents would also meet.
        if (childType == kDeletionType && HomozygousCarrier(father) && HomozygousCarrier(mother))
            return {CallClass::kInconsistent, "both parents are homozygous for the deletion"};
        if (fc && mc) return {CallClass::kInheritedBoth, "both parents carry it"};
        // One carrier is enough here; the other parent may be clean or unclear.
        if (fc) return {CallClass::kInheritedFather, "the father carries it"};
        if (mc) return {CallClass::kInheritedMother, "the mother carries it"};
    }
    if (fClean && mClean) return {CallClass::kDeNovo, "both parents are clean"};
    // Names the father if he is neither clean nor a carrier, even when the mother is unclear too;
    // otherwise the mother is the cause.
    if (!fClean && !fc) return {CallClass::kUntestable, Unclear(father, "father")};
    return {CallClass::kUntestable, Unclear(mother, "mother")};
}

}  // namespace arraycnv
