#include "evaluate/evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "evaluate/report.h"
#include "store/chromosome_number.h"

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
        {1, 40, 21, 40, true},   // exactly half of the longer one
        {1, 40, 22, 40, false},  // one marker short of half
        {1, 10, 1, 21, false},   // covers all of a but under half of b
        {1, 5, 3, 7, true},      // 3 of 5 each way
        {1, 4, 3, 6, true},      // 2 of 4 each way
        {1, 10, 11, 20, false},  // adjacent, nothing shared
        {7, 7, 7, 7, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReciprocalOverlap(c.a0, c.a1, c.b0, c.b1), c.match)
            << c.a0 << "-" << c.a1 << " vs " << c.b0 << "-" << c.b1;
        EXPECT_EQ(ReciprocalOverlap(c.b0, c.b1, c.a0, c.a1), c.match);
    }
}

TEST(LengthBin, EdgesOfEachBin) {
    const int edges[][2] = {{1, 0},  {9, 0},  {10, 1},  {29, 1},
                            {30, 2}, {99, 2}, {100, 3}, {5000, 3}};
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
        Call("A", 1, 105, 125, kDeletionType),       Call("A", 2, 10, 15, kDeletionType),
        Call("A", 3, 200, 248, kDuplicationType),    Call("A", 4, 21, 40, kDuplicationType),
        Call("A", 5, 1, 10, kDuplicationType),  // no CNV there
        Call("B", 8, 50, 59, kDeletionType),         Call("N", 1, 5, 9, kDeletionType),
        Call("N", 2, 1, 3, kHomozygousDeletionType), Call("Z", 1, 101, 120, kDeletionType),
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
    // Autosomes alone: the four classes without the gain of one copy.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 4 * (kLengthBinCount + 1));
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

// A female F and a male M with CNVs on autosomes, X and Y: each call is judged in the class of
// its absolute copy number, so a male's gain (type 2) matches only a true copy number 2 and a
// three-copy call never does.
class SexChromosomeEvaluation : public ::testing::Test {
protected:
    std::vector<TruthCnv> truth = {
        Truth("F", 1, 1, 20, 1),
        Truth("F", kChromosomeX, 1, 20, 3),
        Truth("F", kChromosomeX, 100, 120, 1),  // called as CN0: wrong class
        Truth("M", kChromosomeX, 1, 30, 2),
        Truth("M", kChromosomeX, 200, 230, 2),  // called as CN3: wrong class
        Truth("M", kChromosomeY, 5, 10, 0),
        Truth("M", 2, 1, 5, 0),  // not called
    };
    std::vector<ResultRow> calls = {
        Call("F", 1, 1, 20, kDeletionType),
        Call("F", kChromosomeX, 2, 20, kDuplicationType),
        Call("F", kChromosomeX, 100, 120, kHomozygousDeletionType),
        Call("M", kChromosomeX, 1, 30, kHaploidGainType),
        Call("M", kChromosomeX, 200, 230, kDuplicationType),
        Call("M", kChromosomeY, 5, 10, kHomozygousDeletionType),
        Call("M", kChromosomeY, 50, 60, kHaploidGainType),  // no CNV there
    };
    std::unordered_map<std::string, char> sexes = {{"F", 'F'}, {"M", 'M'}};
};

TEST_F(SexChromosomeEvaluation, CountsEachSexChromosomeGroupAndCopyNumber) {
    const std::vector<SexGroupCounts> table = EvaluateBySex(truth, calls, std::nullopt, sexes);
    // F and M, each autosomes (CN0, CN1, CN3+), X and Y (CN0, CN1, CN2, CN3+).
    ASSERT_EQ(table.size(), 2u * (3 + 4 + 4));
    auto at = [&](char sex, ChromosomeGroup group, CnvClass c) -> const BinCounts& {
        for (const SexGroupCounts& row : table)
            if (row.sex == sex && row.group == group && row.cnvClass == c) return row.counts;
        ADD_FAILURE() << "no row " << sex << " " << static_cast<int>(group) << " "
                      << static_cast<int>(c);
        return table[0].counts;
    };
    using C = CnvClass;
    using G = ChromosomeGroup;
    EXPECT_EQ(table[0].sex, 'F');
    EXPECT_EQ(table[0].group, G::Autosomes);
    ExpectCounts(at('F', G::Autosomes, C::OneCopyDeletion), 1, 1, 1, 1, 0, "F autosomes CN1");
    ExpectCounts(at('F', G::X, C::Duplication), 1, 1, 1, 1, 0, "F X CN3+");
    ExpectCounts(at('F', G::X, C::OneCopyDeletion), 1, 0, 0, 0, 0, "F X CN1");
    ExpectCounts(at('F', G::X, C::HomozygousDeletion), 0, 0, 1, 0, 0, "F X CN0");
    ExpectCounts(at('F', G::Y, C::HomozygousDeletion), 0, 0, 0, 0, 0, "F Y CN0");
    ExpectCounts(at('M', G::X, C::HaploidGain), 2, 1, 1, 1, 0, "M X CN2");
    ExpectCounts(at('M', G::X, C::Duplication), 0, 0, 1, 0, 0, "M X CN3+");
    ExpectCounts(at('M', G::Y, C::HomozygousDeletion), 1, 1, 1, 1, 0, "M Y CN0");
    ExpectCounts(at('M', G::Y, C::HaploidGain), 0, 0, 1, 0, 0, "M Y CN2");
    ExpectCounts(at('M', G::Autosomes, C::HomozygousDeletion), 1, 0, 0, 0, 0, "M autosomes CN0");

    std::ostringstream text;
    WriteSexTable(text, table);
    EXPECT_NE(
        text.str().find("\nM   X          CN2        2      1  0.500       1       1  1.000\n"),
        std::string::npos)
        << text.str();
    // The group's sums over its classes.
    EXPECT_NE(
        text.str().find("\nM   X          all        2      1  0.500       2       1  0.500\n"),
        std::string::npos)
        << text.str();
}

// The gain of one copy is a class of the whole-run table too, shown only where X or Y take
// part, so that a table of autosomes keeps its rows.
TEST_F(SexChromosomeEvaluation, WholeRunTableShowsTheGainClassOnlyWithXOrY) {
    const Evaluation e = Evaluate(truth, calls, std::nullopt);
    EXPECT_TRUE(e.sexChromosomes);
    ExpectCounts(e.at(CnvClass::HaploidGain, kAllLengths), 2, 1, 2, 1, 0, "CN2 all");
    ExpectCounts(e.at(CnvClass::Duplication, kAllLengths), 1, 1, 2, 1, 0, "CN3+ all");
    std::ostringstream with, without;
    WriteAccuracyTable(with, e, std::nullopt);
    EXPECT_NE(with.str().find("male X/Y gain (CN2)"), std::string::npos) << with.str();
    std::erase_if(truth, [](const TruthCnv& t) { return IsSexChromosome(t.chr); });
    std::erase_if(calls, [](const ResultRow& r) { return IsSexChromosome(r.chr); });
    const Evaluation autosomes = Evaluate(truth, calls, std::nullopt);
    EXPECT_FALSE(autosomes.sexChromosomes);
    WriteAccuracyTable(without, autosomes, std::nullopt);
    EXPECT_EQ(without.str().find("CN2"), std::string::npos) << without.str();
}

}  // namespace
}  // namespace arraycnv
