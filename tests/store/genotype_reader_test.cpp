#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/input_error.h"
#include "store/intensity.h"
#include "store/scratch_dir.h"

namespace arraycnv {
namespace {

// rs1, rs2 on chromosome 1 and rs3 on chromosome 2.
class ReadTrainingGenotypeFile : public testing::Test {
protected:
    void SetUp() override {
        store_.InitialIntensity();
        testing::internal::CaptureStderr();
        store_.readMAPFile(dir_.write("map.pfb", "rs1 1 10 0.5\nrs2 1 20 0.5\nrs3 2 5 0.5\n"));
        testing::internal::GetCapturedStderr();
    }

    ChromosomeGenotypes read(const std::string& text, std::string* messages = nullptr) {
        testing::internal::CaptureStderr();
        ChromosomeGenotypes panel = store_.readTrainingGenotypeFile(dir_.write("panel.txt", text));
        const std::string written = testing::internal::GetCapturedStderr();
        if (messages != nullptr) *messages = written;
        return panel;
    }

    static std::vector<int> row(const ChromosomeGenotypes& panel, int chr, int index, int count) {
        return std::vector<int>(panel[chr][index], panel[chr][index] + count);
    }

    ScratchDir dir_;
    Intensity store_;
};

TEST_F(ReadTrainingGenotypeFile, StoresCodesPerChromosomeAndMarksOtherValuesMissing) {
    std::string messages;
    const ChromosomeGenotypes panel = read(
        "Name S1 S2 S3\n"
        "rs3 2 1 0 3 9 -1 +2 -0 2147483648 1\r\n"  // a value beyond int ends the line unread
        "rsUnknown 1 1 1\n"
        "\n"
        "rs1\t1\t2\n",
        &messages);
    EXPECT_EQ(messages,
              "\nReading Training Genotype File... Total Number of Markers: 3...Done.");
    EXPECT_EQ(panel[0].num_rows(), 0);
    ASSERT_EQ(panel[1].num_rows(), 2);
    ASSERT_EQ(panel[2].num_rows(), 1);
    EXPECT_EQ(panel[1].num_cols(), kPanelSize);
    const int m = kMissingGenotype;
    EXPECT_EQ(row(panel, 2, 0, 10), (std::vector<int>{2, 1, 0, m, m, m, 2, 0, 0, 0}));
    EXPECT_EQ(row(panel, 1, 0, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(panel[1][0][kPanelSize - 1], 0);
    EXPECT_EQ(row(panel, 1, 1, kPanelSize), std::vector<int>(kPanelSize, 0));
}

TEST_F(ReadTrainingGenotypeFile, LineEndsAtTheFirstPlaceWithoutAnInteger) {
    struct Case {
        const char* values;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"1 2 x 1", {1, 2, 0, 0}},
        {"1 2 1.5 1", {1, 2, 1, 0}},
        {"1 2 12abc 1", {1, 2, kMissingGenotype, 0}},
        {"1 2 2+1 2", {1, 2, 2, 0}},
        {"1 - 2", {1, 0, 0}},
        {"2 1 2", {2, 1, 2}},  // last value without a line end
    };
    for (const Case& c : cases) {
        const ChromosomeGenotypes panel = read(std::string("rs2 ") + c.values);
        EXPECT_EQ(row(panel, 1, 1, static_cast<int>(c.expected.size())), c.expected) << c.values;
    }
}

TEST_F(ReadTrainingGenotypeFile, LongLinesAreCutAndRepeatedMarkersOverwriteTheirPrefix) {
    std::string text = "rs1";
    for (int s = 0; s < kPanelSize + 20; ++s) text += s % 2 == 0 ? " 1" : " 2";
    text += "\nrs1 0 0\n";
    const ChromosomeGenotypes panel = read(text);
    EXPECT_EQ(row(panel, 1, 0, 4), (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(panel[1][0][kPanelSize - 1], 2);
    EXPECT_EQ(row(panel, 1, 1, kPanelSize), std::vector<int>(kPanelSize, 0));
}

TEST_F(ReadTrainingGenotypeFile, UnopenableFileIsAnError) {
    const std::string absent = dir_.path("absent.txt");
    testing::internal::CaptureStderr();
    try {
        store_.readTrainingGenotypeFile(absent);
        ADD_FAILURE() << "no error for a missing genotype file";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()), "File " + absent + " could not be opened");
    }
    testing::internal::GetCapturedStderr();
}

TEST(ComputePopulationBAlleleFrequency, CountsOnlyCalledCodesAndNeedsMoreThanHalfCalled) {
    struct Case {
        std::vector<std::uint8_t> codes;  // the row, repeated to fill 300 entries
        float expected;
    };
    const std::uint8_t m = kMissingGenotype;
    std::vector<std::uint8_t> called151(kPanelSize, m);
    for (int s = 0; s < 151; ++s) called151[s] = s < 100 ? 1 : 2;  // S = 100 + 102
    std::vector<std::uint8_t> called150(called151);
    called150[150] = m;
    const Case cases[] = {
        {{0}, 0.0f},
        {{1}, 0.5f},
        {{2}, 1.0f},
        {{0, 1, 2}, 0.5f},
        {called151, 202.0f / 302.0f},
        {called150, -1.0f},
        {{m}, -1.0f},
    };
    Vector<int> count(23, 0);
    count[1] = 1;
    count[4] = static_cast<int>(std::size(cases)) - 1;
    const Vector<int> chrStart = ChromosomeOffsets(count);
    ChromosomeGenotypes genotypes;
    for (int c = 1; c <= 22; ++c) genotypes[c].resize(count[c], kPanelSize, 0);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        std::uint8_t* row = i == 0 ? genotypes[1][0] : genotypes[4][i - 1];
        for (int s = 0; s < kPanelSize; ++s) row[s] = cases[i].codes[s % cases[i].codes.size()];
    }
    const Vector<float> frequency = ComputePopulationBAlleleFrequency(genotypes, chrStart);
    ASSERT_EQ(frequency.dim(), chrStart[23]);
    for (int i = 0; i < frequency.dim(); ++i) EXPECT_EQ(frequency[i], cases[i].expected) << i;
}

}  // namespace
}  // namespace arraycnv
