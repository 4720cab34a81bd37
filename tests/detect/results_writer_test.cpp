/*
 * Checks the path from stored integer scores to the text lines of a results file. The first tests
 * cover the two conversions, score to text and score to p-value row. The next ones feed hand-built
 * call tables to AppendResultLines and compare whole lines or their p-value fields. The
 * CNVCallingFile tests run Intensity::CNVCalling on a small in-memory store and read back the file
 * it wrote, including appending, an unusable path and a run without calls.
 */
#include "detect/chromosome_calling.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "formats/results_float.h"
#include "detect/segment_fixture.h"
#include "detect/segment_scan.h"
#include "text_io/input_error.h"
#include "store/intensity.h"
#include "store/model_table_shapes.h"

namespace arraycnv {
namespace {

using testing::StoredWindowScore;
using testing::Table;

// A fresh stream has default flags and a precision of six significant digits, which makes it the
// reference for ResultsFloatText.
std::string StreamText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The hand-picked values sit where the default format changes shape: 0.0001 stays fixed while
// 0.00001 turns scientific, and 999999.5 rounds up to 1e+06. Signed zero, a subnormal, infinities
// and NaN are included.
TEST(ResultsFloat, MatchesTheDefaultStreamFormat) {
    std::vector<float> values = {4.5f,     2e-05f, 4.13f,   0.01f,    0.0f,      -0.0f,     1.0f,
                                 6.0f,     12.5f,  1e6f,    999999.f, 999999.5f, 123456.7f, 0.0001f,
                                 0.00001f, 1e-45f, 3.4e38f, -4.25f,   0.1f};
    values.push_back(std::numeric_limits<float>::infinity());
    values.push_back(-std::numeric_limits<float>::infinity());
    values.push_back(std::numeric_limits<float>::quiet_NaN());
    // Every score a stored int can give between 3.9 and 7, and many arbitrary floats.
    for (int v = 3900000; v <= 7000000; v += 37) values.push_back(StoredScore(v));
    // The seed is fixed and the standard defines this generator's output, so a failing value turns
    // up again on the next run.
    std::mt19937 bits(20240611u);
    for (int i = 0; i < 50000; ++i) {
        const std::uint32_t pattern = bits();
        float value;
        // Copying the bits turns arbitrary patterns into floats, subnormals and NaNs among them,
        // without converting the number.
        std::memcpy(&value, &pattern, sizeof value);
        values.push_back(value);
    }
    for (const float value : values) {
        if (std::isnan(value) && std::signbit(value)) continue;  // sign of NaN text may vary
        // Stops at the first mismatch and prints the float in hex, since its decimal text is the
        // very thing in doubt.
        ASSERT_EQ(ResultsFloatText(value), StreamText(value)) << std::hexfloat << value;
    }
}

// The row is (v - 4000000) / 10000, cut to 0..200: 4129999 gives 129999 / 10000 = 12. The smallest
// int is among the cases because subtracting 4000000 from it does not fit an int.
TEST(PValueIndex, WholeHundredthsAboveFourClampedToTheTable) {
    const std::array<std::array<int, 2>, 11> cases = {{
        {4000000, 0},
        {4009999, 0},
        {4010000, 1},
        {4129999, 12},  // written as 4.13, but the truncated hundredths count
        {5999999, 199},
        {6000000, 200},
        {9000000, 200},
        {3999999, 0},
        {-5, 0},
        {std::numeric_limits<int>::max(), 200},
        {std::numeric_limits<int>::min(), 0},
    }};
    for (const auto& [v, index] : cases) EXPECT_EQ(PValueIndex(v), index) << v;
}

// Ten markers rs100..rs109 at positions 1000, 1250, ..., 3250.
struct Markers {
    Markers() : positions(10, 0) {
        for (int i = 0; i < 10; ++i) {
            nameList.add("rs" + std::to_string(100 + i));
            positions[i] = 1000 + 250 * i;
        }
        // Taken after the loop, when the list holds all ten names.
        names = nameList.names();
    }
    MarkerNameList nameList;
    MarkerNames names;
    Vector<int> positions;
};

// Builds a p-value column holding rest, with chosen rows replaced: {12, 0.25f} sets row 12. The
// row travels as a float, which is exact for such small numbers, and must be below kPValueRows.
Vector<float> PColumn(float rest, std::vector<std::array<float, 2>> entries) {
    Vector<float> column(kPValueRows, rest);
    for (const auto& [index, value] : entries) column[static_cast<int>(index)] = value;
    return column;
}

TEST(AppendResultLines, WritesReportedRowsByKindWithLimitIndexAndFormat) {
    const Markers markers;
    ChromosomeCalls calls;
    // Rows below 4000000 must be left out: here the middle one misses by a single unit.
    calls.homozygous = Table<3>({{2, 4, 4000000}, {5, 6, 3999999}, {7, 9, 12500000}});
    calls.oneCopy = Table<4>(
        {{0, 2, 4129999, 0}, {3, 5, 6000000, 0}, {6, 9, 3999999, 0}, {1, 1, 4000000, 0}});
    // Duplications are judged by the fourth column, the combined score. The first row is written
    // although its LRR score is 3.5, and the second is dropped although its LRR score is 5.
    calls.duplication = Table<4>(
        {{3, 5, 3500000, 4000000}, {6, 8, 5000000, 3999999}, {0, 9, 4500000, 7000000}});
    // Rows 12 and 13 differ so that rounding would show: 4129999 prints as 4.13 but must take 0.25
    // from row 12, not 0.125.
    const Vector<float> pDel = PColumn(0.5f,
                                       {{0, 0.75f}, {12, 0.25f}, {13, 0.125f}, {200, 2e-05f}});
    const Vector<float> pDup = PColumn(0.5f, {{0, 0.0625f}, {200, 1e-06f}});

    // Starts with text to show that lines are appended and not written over it.
    std::string out = "earlier\n";
    AppendResultLines(out, calls, "S1", "7", ChromosomeMarkers{markers.names, markers.positions},
                      pDel, pDup);
    // Indices become 1-based and the length counts both end positions: markers 2..4 print as 3 and
    // 5, span 1500..2000 and give 501. The copy number 0, 1 or 3 follows the names, then two
    // scores and the p-value. Deletions repeat their one score, and homozygous ones show 0.01
    // whatever the columns hold.
    EXPECT_EQ(out,
              "earlier\n"
              "S1\t7\t3\t5\t3\t1500\t2000\t501\trs102\trs104\t0\t4\t4\t0.01\n"
              "S1\t7\t8\t10\t3\t2750\t3250\t501\trs107\trs109\t0\t12.5\t12.5\t0.01\n"
              "S1\t7\t1\t3\t3\t1000\t1500\t501\trs100\trs102\t1\t4.13\t4.13\t0.25\n"
              "S1\t7\t4\t6\t3\t1750\t2250\t501\trs103\trs105\t1\t6\t6\t2e-05\n"
              "S1\t7\t2\t2\t1\t1250\t1250\t1\trs101\trs101\t1\t4\t4\t0.75\n"
              "S1\t7\t4\t6\t3\t1750\t2250\t501\trs103\trs105\t3\t3.5\t4\t0.0625\n"
              "S1\t7\t1\t10\t10\t1000\t3250\t2251\trs100\trs109\t3\t4.5\t7\t1e-06\n");
}

// With tails, a deletion or duplication row above its fitted tail's threshold takes the
// tail's p-value of the score it shows, past the table's last row too (6 and 7.5 differ);
// rows at or below the threshold, rows of an unfitted tail and homozygous rows keep the
// column's entries.
TEST(AppendResultLines, RowsAboveAFittedTailTakeThePValueOfTheirOwnScore) {
    const Markers markers;
    ChromosomeCalls calls;
    calls.homozygous = Table<3>({{2, 4, 9000000}});
    // The last row lies exactly on the threshold of 4.25, so it must still read the column, where
    // row 25 holds 0.5.
    calls.oneCopy = Table<4>(
        {{0, 2, 4500000, 0}, {3, 5, 6000000, 0}, {6, 9, 7500000, 0}, {1, 1, 4250000, 0}});
    // Its combined score of 7 is cut to row 200, and with an unfitted tail that entry, 1e-06, must
    // remain.
    calls.duplication = Table<4>({{0, 9, 4500000, 7000000}});
    const Vector<float> pDel = PColumn(0.5f, {{200, 2e-05f}});
    const Vector<float> pDup = PColumn(0.5f, {{200, 1e-06f}});
    ScoreTail deletion;
    deletion.fitted = true;
    deletion.threshold = 4.25;
    deletion.thresholdP = 0.25;
    deletion.scale = 0.5;
    ScoreTail duplication;  // unfitted

    std::string out;
    AppendResultLines(out, calls, "S1", "7", ChromosomeMarkers{markers.names, markers.positions},
                      pDel, pDup, PValueTails{&deletion, &duplication});
    // The p-value is the last field, so the text after the final tab is enough to compare.
    std::vector<std::string> pValues;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        pValues.push_back(line.substr(line.rfind('\t') + 1));
    // Uses TailP itself, so the expected list tests which score reaches the tail; the separate
    // check at 4.5 ties the formula to a number.
    auto tailText = [&](double score) {
        return ResultsFloatText(static_cast<float>(TailP(deletion, score)));
    };
    const std::vector<std::string> expected = {"0.01",        tailText(4.5), tailText(6.0),
                                               tailText(7.5), "0.5",         "1e-06"};
    EXPECT_EQ(pValues, expected) << out;
    // Worked by hand: 0.25 * exp(-(4.5 - 4.25) / 0.5), about 0.1516.
    EXPECT_EQ(tailText(4.5), ResultsFloatText(0.25f * std::exp(-0.5f)));
    EXPECT_NE(pValues[2], pValues[3]);

    // No tails: the classic lines.
    std::string classic, plain;
    // Empty tails and an omitted argument must give the same text. Scores 6 and 7.5 then share the
    // last table entry, 2e-05.
    AppendResultLines(classic, calls, "S1", "7",
                      ChromosomeMarkers{markers.names, markers.positions}, pDel, pDup,
                      PValueTails{});
    AppendResultLines(plain, calls, "S1", "7", ChromosomeMarkers{markers.names, markers.positions},
                      pDel, pDup);
    EXPECT_EQ(classic, plain);
    EXPECT_NE(classic.find("\t1\t6\t6\t2e-05\n"), std::string::npos) << classic;
    EXPECT_NE(classic.find("\t1\t7.5\t7.5\t2e-05\n"), std::string::npos) << classic;
}

// The duplication has a high LRR score of 9 but a combined score of 0.0001, so it must not be
// written; the one-copy table has no rows at all.
TEST(AppendResultLines, NothingReportedAddsNothing) {
    const Markers markers;
    ChromosomeCalls calls;
    calls.homozygous = Table<3>({{2, 4, 3999999}});
    calls.oneCopy = Matrix<int>(0, 4, 0);
    calls.duplication = Table<4>({{3, 5, 9000000, 100}});
    std::string out;
    AppendResultLines(out, calls, "S1", "1", ChromosomeMarkers{markers.names, markers.positions},
                      PColumn(0.5f, {}), PColumn(0.5f, {}));
    EXPECT_EQ(out, "");
}

// A store with chromosome 1 of n markers and model tables of the sizes the callers expect.
class CNVCallingFile : public ::testing::Test {
protected:
    static constexpr int kMarkers = 75;

    void SetUp() override {
        auto names = std::make_shared<MarkerNameList>();
        // Entry 1 matches the chromosome number that Call passes.
        store_.markerPosition[1] = Vector<int>(kMarkers, 0);
        for (int i = 0; i < kMarkers; ++i) {
            names->add("rs" + std::to_string(i));
            store_.markerPosition[1][i] = 5000 + 100 * i;
        }
        store_.markerName[1] = names->names();
        // The store takes a share of the name list, because the local pointer ends with SetUp.
        store_.referenceStorage = names;
        store_.zScoreTable = Matrix<float>(kBafRows, kFrequencyColumns, 0.0f);
        store_.ncpBAFMean = Vector<float>(kFrequencyColumns, 0.0f);
        store_.corLDStd = Vector<float>(kLdTableSize, -2.0f);
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes with its contents.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("arraycnv_results_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the whole calling step with an all-missing panel and expects 0 as the return value. An
    // exception passes through to the test, which the unusable path case relies on.
    void Call(const Vector<float>& lrr, const Vector<float>& baf, const std::string& path) {
        const GenotypeMatrix genotypes(kMarkers, kPanelSize, kMissingGenotype);
        const Vector<float> popBAF(kMarkers, 0.5f);
        EXPECT_EQ(store_.CNVCalling(lrr, baf, popBAF, 3, Vector<float>(kPValueRows, 0.5f),
                                    Vector<float>(kPValueRows, 0.5f), genotypes, "S9", 1, path),
                  0);
    }

    // Reads raw bytes so that line ends are compared as written. A file that cannot be opened also
    // gives an empty string, so emptiness alone does not prove that it exists.
    static std::string Contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Intensity store_;
    std::filesystem::path dir_;
};

TEST_F(CNVCallingFile, AppendsEachCallsLinesAfterWhatTheFileHolds) {
    Vector<float> lrr(kMarkers, 0.0f);
    Vector<float> baf(kMarkers, 0.5f);
    for (int i = 30; i <= 39; ++i) {
        lrr[i] = -12.0f;
        baf[i] = 0.0f;
    }
    // A deletion is scored on the sign-flipped signal, so the expected score comes from +12 over
    // ten markers: 120 / sqrt(10), printed as 37.9473.
    Vector<float> negated(kMarkers, 0.0f);
    for (int i = 0; i < kMarkers; ++i) negated[i] = -lrr[i];
    const std::string score = StreamText(StoredScore(StoredWindowScore(negated, 30, 39)));
    const std::string line = "S9\t1\t31\t40\t10\t8000\t8900\t901\trs30\trs39\t0\t" + score + "\t" +
                             score + "\t0.01\n";

    const std::filesystem::path path = dir_ / "results.txt";
    // The temporary stream closes at the end of this statement, so its text is on disk before the
    // first call opens the file.
    std::ofstream(path) << "earlier run\n";
    Call(lrr, baf, path.string());
    Call(lrr, baf, path.string());
    EXPECT_EQ(Contents(path), "earlier run\n" + line + line);
}

TEST_F(CNVCallingFile, ResultsFileThatCannotBeAppendedToIsAnError) {
    Vector<float> lrr(kMarkers, 0.0f);
    const Vector<float> baf(kMarkers, 0.5f);
    for (int i = 30; i <= 39; ++i) lrr[i] = -12.0f;
    // The parent folder is not created, so opening the file for append fails.
    const std::string path = (dir_ / "no-such-folder" / "results.txt").string();
    // With rows to write and without: the caller is told, naming the file.
    for (const Vector<float>& signal : {lrr, Vector<float>(kMarkers, 0.0f)}) {
        try {
            Call(signal, baf, path);
            // Reached when nothing was thrown. It records a failure without leaving the loop, so
            // the second signal is still tried.
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find("Results file " + path), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(CNVCallingFile, CreatesTheFileEvenWithoutCalls) {
    const std::filesystem::path path = dir_ / "new.txt";
    Call(Vector<float>(kMarkers, 0.0f), Vector<float>(kMarkers, 0.5f), path.string());
    // Checked first because Contents returns the same empty text for a missing file.
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Contents(path), "");
}

}  // namespace
}  // namespace arraycnv
