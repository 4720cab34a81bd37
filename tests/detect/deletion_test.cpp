#include "detect/deletion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "detect/segment_fixture.h"

namespace arraycnv {
namespace {

using testing::Rows;
using testing::StoredWindowScore;
using Runs = std::vector<std::array<int, 3>>;
using OneCopy = std::vector<std::array<int, 4>>;
using Homozygous = std::vector<std::array<int, 3>>;

constexpr int kMinLen = 3;
constexpr int kMaxLen = 20;
constexpr float kThreshold = 10.0f;

// A chromosome of n normal markers (LRR 0, heterozygous BAF 0.5).
struct Chromosome {
    explicit Chromosome(int n) : lrr(n, 0.0f), baf(n, 0.5f) {}

    // Markers first..last get this LRR and a homozygous BAF.
    Chromosome& Deleted(int first, int last, float value) {
        for (int i = first; i <= last; ++i) {
            lrr[i] = value;
            baf[i] = 0.0f;
        }
        return *this;
    }

    // The deletion signal, for working out expected scores.
    Vector<float> Negated() const {
        Vector<float> signal(lrr.dim(), 0.0f);
        for (int i = 0; i < lrr.dim(); ++i) signal[i] = -lrr[i];
        return signal;
    }

    Vector<float> lrr;
    Vector<float> baf;
};

// BAF written as letters: 'h' heterozygous (0.5), 'o' homozygous (0).
Vector<float> Baf(const std::string& pattern) {
    Vector<float> baf(static_cast<int>(pattern.size()), 0.0f);
    for (int i = 0; i < baf.dim(); ++i)
        baf[i] = pattern[static_cast<std::size_t>(i)] == 'h' ? 0.5f : 0.0f;
    return baf;
}

TEST(IsHeterozygous, ComparesTheWidenedFloatStrictly) {
    struct Case {
        float baf;
        bool heterozygous;
    };
    const Case cases[] = {
        {0.3f, true},  // 0.300000012 as a float
        {0.7f, true},  // 0.699999988
        {std::nextafter(0.3f, 0.0f), false},
        {std::nextafter(0.7f, 1.0f), false},
        {0.5f, true},
        {0.0f, false},  // a missing BAF counts as homozygous
        {1.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHeterozygous(c.baf), c.heterozygous) << c.baf;
}

TEST(CountIntervals, HomozygousRunsClosedByAHeterozygousMarkerOrTheEnd) {
    struct Case {
        std::string baf;
        int minLen;
        Runs runs;
    };
    const Case cases[] = {
        {"", 3, {}},
        {"ooohhh", 3, {{0, 2, 3}}},
        {"ooohhh", 4, {}},
        {"ohhoh", 1, {{0, 0, 1}, {3, 3, 1}}},  // adjacent heterozygous markers close no run
        {"hhhoooo", 3, {{3, 6, 4}}},           // a run reaching the last marker counts
        {"hhhoooo", 5, {}},
        {"oooooo", 3, {{0, 5, 6}}},  // no heterozygous marker: the whole chromosome
        {"hoooohoooo", 4, {{1, 4, 4}, {6, 9, 4}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows<3>(CountIntervalsForOneCopyDeletionSingleSubject(Baf(c.baf), c.minLen)),
                  c.runs)
            << c.baf << " minLen " << c.minLen;
}

TEST(CountIntervals, KeepsEveryRunWhenTheyOutnumberAThirdOfTheMarkers) {
    std::string pattern;
    for (int i = 0; i < 30; ++i) pattern += i % 2 == 0 ? 'o' : 'h';
    const Matrix<int> runs = CountIntervalsForOneCopyDeletionSingleSubject(Baf(pattern), 1);
    ASSERT_EQ(runs.num_rows(), 15);
    EXPECT_EQ(runs[14][0], 28);
}

TEST(DetectDeletion, OneCopyDeletionInsideAHomozygousRun) {
    Chromosome chr(300);
    chr.Deleted(100, 139, -2.0f);
    EXPECT_EQ(Rows<3>(CountIntervalsForOneCopyDeletionSingleSubject(chr.baf, kMinLen)),
              (Runs{{100, 139, 40}}));
    // The run's first scan gives (0, 18) and (19, 37); the region re-scan allows 37 markers.
    const int score = StoredWindowScore(chr.Negated(), 100, 136);
    EXPECT_EQ(score / 100000, 121);
    EXPECT_EQ(Rows<4>(DetectDeletionSingleSubject(chr.lrr, chr.baf, kMinLen, kMaxLen)),
              (OneCopy{{100, 136, score, 0}}));
}

TEST(DetectDeletion, DeletionReachingTheChromosomeEndIsFound) {
    Chromosome chr(300);
    chr.Deleted(260, 299, -2.0f);
    EXPECT_EQ(Rows<4>(DetectDeletionSingleSubject(chr.lrr, chr.baf, kMinLen, kMaxLen)),
              (OneCopy{{260, 296, StoredWindowScore(chr.Negated(), 260, 296), 0}}));
}

TEST(DetectDeletion, MeanOfTenPerMarkerIsStillOneCopy) {
    // Inside the run 10..26: four markers of -10 (score 40 / 2 = 20 = 10 * sqrt(4), kept), ten
    // normal ones, three of -6 (mean 6). Just below -10 the first segment becomes homozygous.
    for (const float value : {-10.0f, std::nextafter(-10.0f, -20.0f)}) {
        Chromosome chr(40);
        chr.Deleted(10, 26, 0.0f).Deleted(10, 13, value).Deleted(24, 26, -6.0f);
        const Vector<float> signal = chr.Negated();
        OneCopy expected;
        if (value == -10.0f) expected.push_back({10, 13, 20000000, 0});
        expected.push_back({24, 26, StoredWindowScore(signal, 24, 26), 0});
        EXPECT_EQ(Rows<4>(DetectDeletionSingleSubject(chr.lrr, chr.baf, kMinLen, kMaxLen)),
                  expected)
            << value;
    }
}

TEST(DetectDeletion, DeepDeletionIsLeftToTheHomozygousDetector) {
    Chromosome chr(75);
    chr.Deleted(30, 39, -12.0f);
    EXPECT_EQ(DetectDeletionSingleSubject(chr.lrr, chr.baf, kMinLen, kMaxLen).num_rows(), 0);
    EXPECT_EQ(Rows<3>(DetectHomozygousDeletionSingleSubject(chr.lrr, kMinLen, kMaxLen, kThreshold)),
              (Homozygous{{30, 39, StoredWindowScore(chr.Negated(), 30, 39)}}));
}

TEST(DetectDeletion, NoHeterozygousMarkerNoDeletionSignal) {
    Chromosome chr(50);
    chr.Deleted(0, 49, 0.0f);
    EXPECT_EQ(DetectDeletionSingleSubject(chr.lrr, chr.baf, kMinLen, kMaxLen).num_rows(), 0);
}

TEST(DetectHomozygousDeletion, ScoreBeyondTheIntRangeIsStoredAsIntMaxAndKept) {
    // Nineteen markers 1000 down: 1000 * sqrt(19) times 10^6 does not fit an int.
    Chromosome chr(75);
    chr.Deleted(30, 48, -1000.0f);
    EXPECT_EQ(Rows<3>(DetectHomozygousDeletionSingleSubject(chr.lrr, kMinLen, kMaxLen, kThreshold)),
              (Homozygous{{30, 48, std::numeric_limits<int>::max()}}));
    EXPECT_EQ(DetectDeletionSingleSubject(chr.lrr, chr.baf, kMinLen, kMaxLen).num_rows(), 0);
}

TEST(DetectHomozygousDeletion, MeanAboveTheThreshold) {
    struct Case {
        int first;
        int last;
        float value;
        std::vector<std::array<int, 2>> found;
    };
    const Case cases[] = {
        {30, 39, -12.0f, {{30, 39}}},
        {30, 39, -9.0f, {}},
        // First scan (30, 48) and (49, 59), merged and padded to (30, 74), scanned again.
        {30, 59, -12.0f, {{30, 59}}},
        {30, 39, 2.0f, {}},
        // 40 / 2 = 20 is not above 10 * sqrt(4); the next float down is.
        {30, 33, -10.0f, {}},
        {30, 33, std::nextafter(-10.0f, -20.0f), {{30, 33}}},
        // At the chromosome's end: the lone candidate is kept as it is.
        {65, 74, -12.0f, {{65, 74}}},
    };
    for (const Case& c : cases) {
        Chromosome chr(75);
        chr.Deleted(c.first, c.last, c.value);
        Homozygous expected;
        for (const auto& [a, b] : c.found)
            expected.push_back({a, b, StoredWindowScore(chr.Negated(), a, b)});
        EXPECT_EQ(
            Rows<3>(DetectHomozygousDeletionSingleSubject(chr.lrr, kMinLen, kMaxLen, kThreshold)),
            expected)
            << c.first << ".." << c.last << " at " << c.value;
    }
}

}  // namespace
}  // namespace arraycnv
