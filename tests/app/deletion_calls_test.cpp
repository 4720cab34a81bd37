// The caller run on a small reference with planted deletions: the rows of the results file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "formats/results_file.h"
#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv::testing {
namespace {

const std::vector<int> kMarkers = {600, 400, 300};

// One-copy deletions stay within six robust SDs of the median and become the lowest normal
// scores; homozygous ones lie far beyond and keep their distance in robust SDs (about -17).
constexpr float kOneCopyLrr = -0.6f;
constexpr float kHomozygousLrr = -3.0f;
const std::vector<PlantedSignal> kPlanted = {
    {1, 200, 239, kOneCopyLrr},
    {1, 400, 409, kHomozygousLrr},
    {2, 360, 399, kOneCopyLrr},     // reaches chromosome 2's last marker
    {3, 290, 299, kHomozygousLrr},  // reaches chromosome 3's last marker
};

std::string MarkerName(int chr, int index) {
    return "rs" + std::to_string(chr) + "_" + std::to_string(index);
}

// The raw LRR of a marker as the sample file gives it.
double RawLrr(const std::string& sampleText, int chr, int index) {
    const std::string key = "\n" + MarkerName(chr, index) + "\t";
    const std::size_t at = sampleText.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    std::istringstream fields(sampleText.substr(at + key.size(), 40));
    double baf = 0.0, lrr = 0.0;
    fields >> baf >> lrr;
    return lrr;
}

class DeletionCallsRun : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTinyReference(dir.path(), kMarkers);
        sample = TinySampleFile(kMarkers, kPlanted, 11);
        WriteFile(dir.file("s.txt"), sample);
        WriteFile(dir.file("list.txt"), "s.txt D1\n");
    }

    // Runs the caller with extra options; returns the results rows and the quality figures.
    std::vector<ResultRow> Run(const std::string& options, double& median, double& sd) {
        const CommandResult r = RunCommand(std::string(ARRAYCNV_BIN_DIR) +
                                               "/arraycnv --callcnv --filelist list.txt "
                                               "--outfile out.txt " +
                                               options,
                                           dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        std::istringstream quality(r.out);
        std::string id;
        quality >> id >> median >> sd;
        EXPECT_EQ(id, "D1") << r.out;
        return ReadResultsFile(dir.file("out.txt"));
    }

    TempDir dir;
    std::string sample;
};

// The row of the given kind that overlaps the planted markers, or null.
const ResultRow* Overlapping(const std::vector<ResultRow>& rows, const PlantedSignal& planted,
                             int type) {
    const ResultRow* found = nullptr;
    for (const ResultRow& row : rows) {
        if (row.chr != planted.chr || row.type != type) continue;
        if (row.lastIndex - 1 < planted.first || row.firstIndex - 1 > planted.last) continue;
        EXPECT_EQ(found, nullptr) << "two rows for the planted markers from " << planted.first;
        found = &row;
    }
    return found;
}

TEST_F(DeletionCallsRun, PlantedDeletionsComeOutAsRowsOfTheirKind) {
    double median = 0.0, sd = 0.0;
    const std::vector<ResultRow> rows = Run("", median, sd);
    ASSERT_GT(sd, 0.0);

    for (const ResultRow& row : rows) {
        EXPECT_EQ(row.sample, "D1");
        EXPECT_EQ(row.startPosition, 1000 * row.firstIndex);
        EXPECT_EQ(row.endPosition, 1000 * row.lastIndex);
        EXPECT_EQ(row.firstName, MarkerName(row.chr, row.firstIndex - 1));
        EXPECT_EQ(row.lastName, MarkerName(row.chr, row.lastIndex - 1));
        EXPECT_GE(row.markerCount, 3);
        EXPECT_GE(row.secondScore, 4.0f);
        if (row.type != kDuplicationType) {
            EXPECT_EQ(row.firstScore, row.secondScore);
        }
        if (row.type == kHomozygousDeletionType) {
            EXPECT_EQ(row.pValueText, "0.01");
        }
    }
    // Within a chromosome: homozygous deletions, then one-copy deletions, then duplications.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const ResultRow& a = rows[i - 1];
        const ResultRow& b = rows[i];
        EXPECT_TRUE(a.chr < b.chr || (a.chr == b.chr && a.type <= b.type)) << i;
    }

    // A homozygous deletion covers exactly its markers; each of its values is beyond six
    // robust SDs, so the score is the mean distance in SDs times the root of the count.
    for (const PlantedSignal& planted : {kPlanted[1], kPlanted[3]}) {
        const ResultRow* row = Overlapping(rows, planted, kHomozygousDeletionType);
        ASSERT_NE(row, nullptr) << "chromosome " << planted.chr;
        EXPECT_EQ(row->firstIndex, planted.first + 1);
        EXPECT_EQ(row->lastIndex, planted.last + 1);
        double sum = 0.0;
        for (int i = planted.first; i <= planted.last; ++i)
            sum += -(RawLrr(sample, planted.chr, i) - median) / sd;
        const double expected = sum / std::sqrt(planted.last - planted.first + 1.0);
        EXPECT_NEAR(row->firstScore, expected, 1e-4 * expected);
        EXPECT_EQ(Overlapping(rows, planted, kDeletionType), nullptr)
            << "mean above 10 is no one-copy deletion";
    }

    // A one-copy deletion, at the chromosome's end too, comes out as one row inside its
    // markers. On noisy values the scan accepts a start only when no start inside its window
    // scores higher, so a long deletion can come out shorter than planted. Its score is far
    // above 6: it takes the last row of column 0 (minimum length 3) of the p-value table,
    // (200 + 1) / 1000.
    for (const PlantedSignal& planted : {kPlanted[0], kPlanted[2]}) {
        const ResultRow* row = Overlapping(rows, planted, kDeletionType);
        ASSERT_NE(row, nullptr) << "chromosome " << planted.chr;
        EXPECT_GE(row->firstIndex - 1, planted.first - 2);
        EXPECT_LE(row->lastIndex - 1, planted.last + 2);
        EXPECT_GE(row->markerCount, 15);
        EXPECT_GT(row->firstScore, 6.01f);
        EXPECT_EQ(row->pValueText, "0.201");
    }
}

TEST_F(DeletionCallsRun, MinimumLengthPicksThePValueColumnAndDropsShortRows) {
    double median = 0.0, sd = 0.0;
    const std::vector<ResultRow> rows = Run("-min 5", median, sd);
    for (const ResultRow& row : rows) EXPECT_GE(row.markerCount, 5);
    const ResultRow* row = Overlapping(rows, kPlanted[0], kDeletionType);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->pValueText, "0.20102");  // row 200, column 2: 0.201 + 2 / 100000
}

}  // namespace
}  // namespace arraycnv::testing
