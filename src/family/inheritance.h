#ifndef ARRAYCNV_FAMILY_INHERITANCE_H
#define ARRAYCNV_FAMILY_INHERITANCE_H

#include <optional>
#include <string>
#include <vector>

#include "family/sample_signals.h"
#include "formats/results_file.h"

namespace arraycnv {

// Where a child's call comes from.
enum class CallClass {
    kInheritedFather,
    kInheritedMother,
    kInheritedBoth,
    kDeNovo,
    kInconsistent,  // no pattern of inheritance explains it, e.g. a homozygous deletion with
                    // one carrier parent and one tested clean
    kUntestable,    // a parent missing, failing the quality gate or with too little signal
};
inline constexpr int kCallClassCount = 6;

// The class as the table writes it: inherited-father, inherited-mother, inherited-both,
// de-novo, inconsistent, untestable.
const char* CallClassName(CallClass c);

// Least markers with an LRR value a parent needs over a call to be tested at all.
inline constexpr int kLeastMeasuredMarkers = 3;

// Copy number a sample's signal shows over a region, from its mean normalised LRR m and its
// window score s: 0 when m <= -6 (most values beyond the normaliser's outlier limit); 1 when
// s <= -3 and m <= -0.8; 3 when s >= 3 and m >= 0.8; 2 when |s| < 2 or |m| < 0.6; otherwise
// (a shift too weak to call and too strong to dismiss) and with fewer than
// kLeastMeasuredMarkers measured markers, none.
std::optional<int> CopiesFromSignal(const RegionFigures& f);

// Copy number a parent's calls give over the child's call: of the parent's calls on the
// same chromosome, the losses (types 0 and 1) when together they cover at least half of the
// child call's markers or one of them has at least half of its own markers in the child's
// call (0 when one of them is homozygous, else 1), else the gains (3) when they do, else 2.
int CopiesFromCalls(const std::vector<const ResultRow*>& parentCalls, const ResultRow& child);

// What is known of one parent at a child's call.
struct ParentEvidence {
    bool tested = false;              // known, read and passing the quality gate
    std::string missing;              // why not tested: "unknown", "failed the quality gate", ...
    int calledCopies = 2;             // CopiesFromCalls
    RegionFigures figures;            // over exactly the child call's markers
    std::optional<int> signalCopies;  // CopiesFromSignal
};

struct Classification {
    CallClass callClass = CallClass::kUntestable;
    std::string reason;  // a few words on what decided it
};

// Classifies a child's call of type childType (0, 1 or 3). A parent carries the call's
// change when its calls or its signal show a copy number on the same side of 2 (below for
// deletions, above for duplications); it is clean when tested, not a carrier, and its signal
// over at least kLeastMeasuredMarkers markers is not shifted towards the change by a window
// score of 2 or more and a mean of 0.6 or more (a shift the other way is clean). A homozygous
// deletion needs both parents to carry a deletion; with one carrier and the other clean it is
// inconsistent, as is a one-copy deletion of a child whose parents are both homozygous for it.
// Other calls are inherited from the carriers, de novo when both parents are clean, and untestable
// otherwise.
Classification ClassifyCall(int childType, const ParentEvidence& father,
                            const ParentEvidence& mother);

}  // namespace arraycnv

#endif
