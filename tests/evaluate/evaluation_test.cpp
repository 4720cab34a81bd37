#include "evaluate/evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "evaluate/report.h"

namespace arraycnv {
namespace {

TruthCnv Truth(const char* sample, int chr, int first, int last, int cn) {
    TruthCnv t;
    t.sample = sample;
    t.chr = chr;
    t.firstIndex = first;
    t.lastIndex = last;
    t.copyNumber = cn;
    return t;
}

ResultRow Call(const char* sample, int chr, int first, int last, int type, float p = 0.01f) {
    ResultRow r;
    r.sample = sample;
    r.chr = chr;
    r.firstIndex = first;
    r.lastIndex = last;
    r.markerCount = last - first + 1;
    r.type = type;
    r.pValue = p;
    return r;
}

TEST(ReciprocalOverlap, NeedsHalfOfEachRange) {
    struct Case {
        int a0, a1, b0, b1;
        bool match;
    };
    const Case cases[] = {
        {1, 40, 21, 40, true},     // exactly half of the longer one
        {1, 40, 22, 40, false},    // one marker short of half
        {1, 10, 1, 21, false},     // covers all of a but under half of b
        {1, 5, 3, 7, true},        // 3 of 5 each way
        {1, 4, 3, 6, true},        // 2 of 4 each way
        {1, 10, 11, 20, false},    // adjacent, nothing shared
        {7, 7, 7, 7, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReciprocalOverlap(c.a0, c.a1, c.b0, c.b1), c.match)
            << c.a0 << "-" << c.a1 << " vs " << c.b0 << "-" << c.b1;
        EXPECT_EQ(ReciprocalOverlap(c.b0, c.b1, c.a0, c.a1), c.match);
    }
}

TEST(LengthBin, EdgesOfEachBin) {
    const int edges[][2] = {{1, 0}, {9, 0}, {10, 1}, {29, 1}, {30, 2}, {99, 2}, {100, 3}, {5000, 3}};
    for (const auto& [markers, bin] : edges) EXPECT_EQ(LengthBin(markers), bin) << markers;
}

// Samples A and B carry CNVs, N and M are null samples, Z is not in the sample list.
class HandMadeEvaluation : public ::testing::Test {
protected:
    std::vector<TruthCnv> truth = {
        Truth("A", 1, 101, 120, 1),  // found by the overlapping call
        Truth("A", 2, 10, 15, 0),    // called as a one-copy deletion: wrong class
        Truth("A", 3, 200, 299, 3),  // the call covers 49 of its 100 markers
        Truth("A", 4, 1, 40, 4),     // the call covers exactly half
        Truth("B", 7, 50, 59, 1),    // called on another chromosome
    };
    std::vector<ResultRow> calls = {
        Call("A", 1, 105, 125, kDeletionType),
        Call("A", 2, 10, 15, kDeletionType),
        Call("A", 3, 200, 248, kDuplicationType),
        Call("A", 4, 21, 40, kDuplicationType),
        Call("A", 5, 1, 10, kDuplicationType),  // no CNV there
        Call("B", 8, 50, 59, kDeletionType),
        Call("N", 1, 5, 9, kDeletionType),
        Call("N", 2, 1, 3, kHomozygousDeletionType),
        Call("Z", 1, 101, 120, kDeletionType),
    };
    std::set<std::string> listed = {"A", "B", "N", "M"};
};

void ExpectCounts(const BinCounts& b, int trueCnvs, int found, int calls, int correct, int nulls,
                  const char* where) {
    EXPECT_EQ(b.trueCnvs, trueCnvs) << where;
    EXPECT_EQ(b.found, found) << where;
    EXPECT_EQ(b.calls, calls) << where;
    EXPECT_EQ(b.correct, correct) << where;
    EXPECT_EQ(b.nullCalls, nulls) << where;
}

TEST_F(HandMadeEvaluation, CountsEveryClassAndBinExactly) {
    const Evaluation e = Evaluate(truth, calls, listed);
    EXPECT_EQ(e.samples, 4);
    EXPECT_EQ(e.nullSamples, 2);

    using C = CnvClass;
    ExpectCounts(e.at(C::OneCopyDeletion, 0), 0, 0, 2, 0, 1, "one-copy 3-9");
    ExpectCounts(e.at(C::OneCopyDeletion, 1), 2, 1, 2, 1, 0, "one-copy 10-29");
    ExpectCounts(e.at(C::OneCopyDeletion, kAllLengths), 2, 1, 4, 1, 1, "one-copy all");

    ExpectCounts(e.at(C::HomozygousDeletion, 0), 1, 0, 1, 0, 1, "homozygous 3-9");
    ExpectCounts(e.at(C::HomozygousDeletion, kAllLengths), 1, 0, 1, 0, 1, "homozygous all");

    ExpectCounts(e.at(C::Duplication, 1), 0, 0, 2, 1, 0, "dup 10-29");
    ExpectCounts(e.at(C::Duplication, 2), 1, 1, 1, 0, 0, "dup 30-99");
    ExpectCounts(e.at(C::Duplication, 3), 1, 0, 0, 0, 0, "dup 100+");
    ExpectCounts(e.at(C::Duplication, kAllLengths), 2, 1, 3, 1, 0, "dup all");

    // Pooled, the one-copy call over the homozygous deletion is right.
    ExpectCounts(e.at(C::Deletion, 0), 1, 1, 3, 1, 2, "pooled 3-9");
    ExpectCounts(e.at(C::Deletion, 1), 2, 1, 2, 1, 0, "pooled 10-29");
    ExpectCounts(e.at(C::Deletion, kAllLengths), 3, 2, 5, 2, 2, "pooled all");
}

TEST_F(HandMadeEvaluation, WithoutSampleListEverySampleCountsAndNullSamplesAreUnknown) {
    const Evaluation e = Evaluate(truth, calls, std::nullopt);
    EXPECT_EQ(e.samples, 4);  // A, B, N, Z
    EXPECT_EQ(e.nullSamples, 0);
    ExpectCounts(e.at(CnvClass::OneCopyDeletion, kAllLengths), 2, 1, 5, 1, 0, "one-copy all");
}

TEST_F(HandMadeEvaluation, MaxPKeepsCallsAtTheLimitAsPrinted) {
    calls = {Call("A", 1, 105, 125, kDeletionType, 0.05f),
             Call("A", 2, 10, 15, kDeletionType, 0.0500001f),
             Call("N", 1, 5, 9, kDeletionType, std::numeric_limits<float>::quiet_NaN())};
    DropCallsAboveP(calls, 0.05);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].chr, 1);
}

TEST_F(HandMadeEvaluation, TsvAndJsonCarryTheCounts) {
    const Evaluation e = Evaluate(truth, calls, listed);
    std::ostringstream tsv;
    WriteAccuracyTsv(tsv, e);
    const std::string text = tsv.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + kClassCount * (kLengthBinCount + 1));
    EXPECT_NE(text.find("\none_copy_deletion\tall\t2\t1\t0.5000\t4\t1\t0.2500\t2\t1\t0.5000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nduplication\t3-9\t0\t0\tNA\t0\t0\tNA\t2\t0\t0.0000\n"),
              std::string::npos)
        << text;

    std::ostringstream json;
    WriteAccuracyJson(json, e, 0.05);
    EXPECT_NE(json.str().find("\"max_p\": 0.05,"), std::string::npos);
    EXPECT_NE(json.str().find("{\"length_bin\": \"100+\", \"true_cnvs\": 1, \"found\": 0, "
                              "\"sensitivity\": 0.0000, \"calls\": 0, \"correct\": 0, "
                              "\"precision\": null"),
              std::string::npos)
        << json.str();
}

}  // namespace
}  // namespace arraycnv
