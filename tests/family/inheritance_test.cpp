/*
 * Checks the inheritance rules on figures built by hand, with no files or tools involved. The
 * tests follow the order of the decision: CopiesFromSignal reads a parent's copy number from the
 * signal, CopiesFromCalls reads it from the parent's calls, and ClassifyCall combines both for
 * father and mother into a class and a reason. Parent joins the steps by deriving the signal's
 * copy number with the tested function itself, so a change of the signal bands also shows up in
 * the class table.
 */
#include "family/inheritance.h"

#include <gtest/gtest.h>

namespace arraycnv {
namespace {

// The region has 20 markers throughout; measured is lowered where a case needs too little signal.
RegionFigures Figures(double meanLrr, float score, int measured = 20) {
    RegionFigures f;
    f.markers = 20;
    f.measured = measured;
    f.meanLrr = meanLrr;
    f.score = score;
    return f;
}

TEST(Inheritance, CopiesFromSignalBands) {
    struct Case {
        double mean;
        float score;
        int measured;
        std::optional<int> copies;
    };
    // An empty copies value means that the signal decides nothing. A clean result needs just one
    // weak figure: mean 0.59 with score 2.6 gives 2 copies, and so does mean 1.2 with score 1.99,
    // while 0.7 with 2.5 is weak in neither and stays open.
    const Case cases[] = {
        {-7.0, -31.0f, 20, 0},  // beyond the normaliser's outlier limit
        {-2.0, -8.9f, 20, 1},
        {-0.8, -3.0f, 20, 1},              // both limits inclusive
        {-0.79, -3.0f, 20, std::nullopt},  // too weak for a carrier, too strong to dismiss
        {1.5, 6.7f, 20, 3},
        {0.1, 0.4f, 20, 2},
        {0.59, 2.6f, 20, 2},  // a small mean over many markers is no CNV
        {1.2, 1.99f, 20, 2},  // nor a high mean over too few
        {0.7, 2.5f, 20, std::nullopt},
        {-2.0, -8.9f, 2, std::nullopt},  // too few markers with signal
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopiesFromSignal(Figures(c.mean, c.score, c.measured)), c.copies)
            << c.mean << " " << c.score << " " << c.measured;
}

TEST(Inheritance, CopiesFromCallsNeedHalfTheChildsMarkers) {
    ResultRow child;
    child.chr = 3;
    child.firstIndex = 11;
    child.lastIndex = 30;  // 20 markers
    auto call = [](int chr, int first, int last, int type) {
        ResultRow r;
        r.chr = chr;
        r.firstIndex = first;
        r.lastIndex = last;
        r.type = type;
        return r;
    };
    // 5 markers of each piece are the child's: less than half of the piece and of the child.
    const ResultRow pieceA = call(3, 1, 15, 1), pieceB = call(3, 26, 45, 0);
    // Inside shares 9 of the child's 20 markers, under half, but lies wholly within the child's
    // call. Gain is the reverse: it covers all 20, which is a fifth of its own 100. Either way
    // round is enough to count.
    const ResultRow inside = call(3, 12, 20, 1), gain = call(3, 1, 100, 3),
                    other = call(4, 1, 100, 1);
    const ResultRow edge = call(3, 29, 34, 3);  // 2 of its 6 markers in the child's call
    // Markers 11-15 are 5 of the child's 20 and 5 of the piece's 15. With no call that counts, the
    // parent is taken to have the normal 2 copies.
    EXPECT_EQ(CopiesFromCalls({&pieceA}, child), 2);
    // Markers 11-15 and 26-30 add up to 10 of 20, exactly half, which is enough. Of the copy
    // numbers 1 and 0, the result is the lower.
    EXPECT_EQ(CopiesFromCalls({&pieceA, &pieceB}, child), 0);  // together half; one homozygous
    EXPECT_EQ(CopiesFromCalls({&inside, &other}, child), 1);   // lies in the child's call
    EXPECT_EQ(CopiesFromCalls({&other, &edge}, child), 2);
    EXPECT_EQ(CopiesFromCalls({&gain}, child), 3);
    EXPECT_EQ(CopiesFromCalls({&pieceA, &inside}, child), 1);
}

// Called copies and signal are set separately, so a parent can be uncalled and still show a CNV:
// Parent(2, -2.0, -8.9) has 2 called copies but 1 from the signal.
ParentEvidence Parent(int calledCopies, double meanLrr, float score) {
    ParentEvidence p;
    p.tested = true;
    p.calledCopies = calledCopies;
    p.figures = Figures(meanLrr, score);
    p.signalCopies = CopiesFromSignal(p.figures);
    return p;
}

TEST(Inheritance, ClassesOfChildCalls) {
    const ParentEvidence clean = Parent(2, 0.05, 0.2);
    const ParentEvidence calledLoss = Parent(1, -2.0, -8.9);
    const ParentEvidence uncalledLoss = Parent(2, -2.0, -8.9);  // below the caller's limit
    const ParentEvidence homozygous = Parent(0, -8.0, -35.0);
    const ParentEvidence gain = Parent(3, 1.5, 6.7);
    const ParentEvidence weakGain = Parent(2, 0.7, 2.5);
    const ParentEvidence weakLoss = Parent(2, -0.7, -2.5);
    ParentEvidence unknown;
    unknown.missing = "unknown";
    // The figures look clean, yet the missing quality gate must outweigh them; otherwise the call
    // tested against this parent would come out as de-novo.
    ParentEvidence failed = Parent(2, 0.0, 0.0);
    failed.tested = false;
    failed.missing = "failed the quality gate";
    // Parent worked out the signal's copies from 20 measured markers, so after lowering the number
    // the stale result has to be cleared by hand. An unclear signal leaves the same empty value;
    // the reason text must still tell the two apart.
    ParentEvidence sparse = Parent(2, 0.0, 0.0);
    sparse.figures.measured = 2;
    sparse.signalCopies.reset();

    struct Case {
        int type;
        // References, so the named parents above must outlive the table; a temporary here would
        // dangle.
        const ParentEvidence& father;
        const ParentEvidence& mother;
        CallClass expected;
        const char* reason;
    };
    // A one-copy loss needs one carrier, so a known carrier settles it even if the other parent is
    // unknown. A loss of both copies needs a deletion from each side: one carrier beside a clean
    // parent is inconsistent, beside an unclear one untestable. Two homozygous parents have no
    // copy to pass on, so a child with one copy is inconsistent too.
    const Case cases[] = {
        {1, calledLoss, clean, CallClass::kInheritedFather, "the father carries it"},
        {1, clean, uncalledLoss, CallClass::kInheritedMother, "the mother carries it"},
        {1, calledLoss, homozygous, CallClass::kInheritedBoth, "both parents carry it"},
        {1, clean, clean, CallClass::kDeNovo, "both parents are clean"},
        {1, gain, weakGain, CallClass::kDeNovo, "both parents are clean"},  // gains are no loss
        {3, gain, clean, CallClass::kInheritedFather, "the father carries it"},
        {3, calledLoss, clean, CallClass::kDeNovo, "both parents are clean"},
        {3, clean, weakGain, CallClass::kUntestable, "mother's signal is unclear"},
        {1, weakLoss, clean, CallClass::kUntestable, "father's signal is unclear"},
        {0, calledLoss, uncalledLoss, CallClass::kInheritedBoth, "both parents carry a deletion"},
        {0, calledLoss, clean, CallClass::kInconsistent, "only the father carries a deletion"},
        {0, clean, homozygous, CallClass::kInconsistent, "only the mother carries a deletion"},
        {0, calledLoss, weakLoss, CallClass::kUntestable, "mother's signal is unclear"},
        {0, clean, clean, CallClass::kDeNovo, "both parents are clean"},
        {1, homozygous, homozygous, CallClass::kInconsistent,
         "both parents are homozygous for the deletion"},
        {1, unknown, calledLoss, CallClass::kInheritedMother, "the mother carries it"},
        {1, unknown, clean, CallClass::kUntestable, "father unknown"},
        {3, clean, failed, CallClass::kUntestable, "mother failed the quality gate"},
        {1, sparse, clean, CallClass::kUntestable, "father has too few markers with signal"},
    };
    for (const Case& c : cases) {
        const Classification got = ClassifyCall(c.type, c.father, c.mother);
        // Comparing names instead of enum values makes a failure readable, and the std::string
        // ensures that text is compared, not pointers.
        EXPECT_EQ(CallClassName(got.callClass), std::string(CallClassName(c.expected))) << c.reason;
        EXPECT_EQ(got.reason, c.reason);
    }
}

}  // namespace
}  // namespace arraycnv
