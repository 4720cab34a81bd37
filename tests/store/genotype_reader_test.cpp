/*
 * Checks how genotype text becomes one matrix of codes per chromosome, and how such matrices give
 * population B allele frequencies. Rows are placed by marker name, so a map has to be loaded into
 * the store before a panel is read. Short fixed texts pin single rules; random full-width lines
 * are then compared with ExpectedRow, which states the same rules slowly and plainly. The
 * frequency test fills its matrices by hand and needs no store.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "text_io/input_error.h"
#include "store/intensity.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Reads text as the map, keeping its messages off the test output.
void LoadMap(Intensity& store, const TempDir& dir, const std::string& text) {
    WriteFile(dir.file("map.pfb"), text);
    store.InitialIntensity();
    ::testing::internal::CaptureStderr();
    store.readMAPFile(dir.file("map.pfb"));
    ::testing::internal::GetCapturedStderr();
}

// Rewrites panel.txt on each call and returns a new panel, so nothing carries over between reads.
// What the reader writes to the error stream goes to messages, or is dropped when that is null.
ChromosomeGenotypes ReadPanel(const Intensity& store, const TempDir& dir, const std::string& text,
                              std::string* messages = nullptr) {
    WriteFile(dir.file("panel.txt"), text);
    ::testing::internal::CaptureStderr();
    ChromosomeGenotypes panel = store.readTrainingGenotypeFile(dir.file("panel.txt"));
    const std::string written = ::testing::internal::GetCapturedStderr();
    if (messages != nullptr) *messages = written;
    return panel;
}

// Widens the first count codes of a row to int so that they compare with plain integer lists.
std::vector<int> Row(const ChromosomeGenotypes& panel, int chr, int index, int count) {
    std::vector<int> codes;
    for (int s = 0; s < count; ++s) codes.push_back(panel[chr][index][s]);
    return codes;
}

// rs1, rs2 on chromosome 1 and rs3 on chromosome 2.
class ReadTrainingGenotypeFile : public ::testing::Test {
protected:
    // Gives rs1 the row panel[1][0], rs2 panel[1][1] and rs3 panel[2][0].
    void SetUp() override { LoadMap(store_, dir_, "rs1 1 10 0.5\nrs2 1 20 0.5\nrs3 2 5 0.5\n"); }

    ChromosomeGenotypes read(const std::string& text, std::string* messages = nullptr) {
        return ReadPanel(store_, dir_, text, messages);
    }

    TempDir dir_;
    Intensity store_;
};

TEST_F(ReadTrainingGenotypeFile, StoresCodesPerChromosomeAndMarksOtherValuesMissing) {
    std::string messages;
    // The records come in another order than the map. The one for rs1 stops after two values and
    // rs2 has none at all; entries without a value stay 0, not missing.
    const ChromosomeGenotypes panel = read(
        "Name S1 S2 S3\n"
        "rs3 2 1 0 3 9 -1 +2 -0 2147483648 1\r\n"  // a value beyond int ends the line unread
        "rsUnknown 1 1 1\n"
        "\n"
        "rs1\t1\t2\n",
        &messages);
    EXPECT_EQ(messages, "\nReading Training Genotype File... Total Number of Markers: 3...Done.");
    EXPECT_EQ(panel[0].num_rows(), 0);
    ASSERT_EQ(panel[1].num_rows(), 2);
    ASSERT_EQ(panel[2].num_rows(), 1);
    EXPECT_EQ(panel[1].num_cols(), kPanelSize);
    const int m = kMissingGenotype;
    // 3, 9 and -1 are integers outside 0 to 2 and become missing, while +2 reads as 2 and -0 as 0.
    // 2147483648 is one more than the largest int, so neither it nor the 1 behind it is stored and
    // both columns keep 0.
    EXPECT_EQ(Row(panel, 2, 0, 10), (std::vector<int>{2, 1, 0, m, m, m, 2, 0, 0, 0}));
    EXPECT_EQ(Row(panel, 1, 0, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(panel[1][0][kPanelSize - 1], 0);
    EXPECT_EQ(Row(panel, 1, 1, kPanelSize), std::vector<int>(kPanelSize, 0));
}

TEST_F(ReadTrainingGenotypeFile, LineEndsAtTheFirstPlaceWithoutAnInteger) {
    struct Case {
        const char* values;
        std::vector<int> expected;
    };
    // A token that starts with an integer still stores it before the line ends: 1.5 gives 1, and
    // 12abc gives 12, which is missing. A token such as x or a lone minus stores nothing, so its
    // column keeps 0.
    const Case cases[] = {
        {"1 2 x 1", {1, 2, 0, 0}},
        {"1 2 1.5 1", {1, 2, 1, 0}},
        {"1 2 12abc 1", {1, 2, kMissingGenotype, 0}},
        {"1 2 2+1 2", {1, 2, 2, 0}},
        {"1 - 2", {1, 0, 0}},
        {"2 1 2", {2, 1, 2}},  // last value without a line end
        // Long runs of one-digit codes, where a longer or broken token sits among them.
        {"0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 12 0 1",
         {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 0, 1}},
        {"0 1 2 0 1 2 0 1 2 0 1 2 0 1 2 1x 0 1",
         {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 1, 0, 0}},
        {"0 1 2 0 1 2 0 1x 2 0 1 2 0 1 2 1 0 1", {0, 1, 2, 0, 1, 2, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        const ChromosomeGenotypes panel = read(std::string("rs2 ") + c.values);
        EXPECT_EQ(Row(panel, 1, 1, static_cast<int>(c.expected.size())), c.expected) << c.values;
    }
}

TEST_F(ReadTrainingGenotypeFile, LongLinesAreCutAndRepeatedMarkersOverwriteTheirPrefix) {
    for (const char* separator : {" ", "\t"}) {
        std::string text = "rs1";
        // Writes 20 values more than a row holds, 1 in even columns and 2 in odd ones.
        for (int s = 0; s < kPanelSize + 20; ++s)
            text += std::string(separator) + (s % 2 == 0 ? "1" : "2");
        // The second record has two values, so it replaces columns 0 and 1 and leaves the older 1
        // and 2 behind them.
        text += "\nrs1 0 0\n";
        const ChromosomeGenotypes panel = read(text);
        EXPECT_EQ(Row(panel, 1, 0, 4), (std::vector<int>{0, 0, 1, 2})) << int{separator[0]};
        EXPECT_EQ(panel[1][0][kPanelSize - 1], 2) << int{separator[0]};
        // The surplus values of rs1 must not run on into the row of rs2.
        EXPECT_EQ(Row(panel, 1, 1, kPanelSize), std::vector<int>(kPanelSize, 0));
    }
}

TEST_F(ReadTrainingGenotypeFile, UnopenableFileIsAnError) {
    const std::string absent = dir_.file("absent.txt");
    ::testing::internal::CaptureStderr();
    try {
        // A panel that cannot be opened throws, unlike a sample's intensity file, for which
        // readINTFileAllChr returns 1.
        store_.readTrainingGenotypeFile(absent);
        ADD_FAILURE() << "no error for a missing genotype file";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()), "File " + absent + " could not be opened");
    }
    ::testing::internal::GetCapturedStderr();
}

// The reading rules, written plainly: white-space tokens; each gives the integer of its
// leading sign and digits, and the line ends at a token without one, after a token with text
// behind its digits, or at a value beyond int. At most kPanelSize values.
std::vector<int> ExpectedRow(const std::string& values, std::vector<int> row) {
    std::istringstream tokens(values);
    std::string token;
    for (int k = 0; k < kPanelSize && tokens >> token; ++k) {
        // std::from_chars takes a minus but no plus, so a leading plus is stepped over by adding 1
        // to the pointer. It is left in place for "+" alone and for "+-1", which then fail to
        // parse and end the line.
        const char* begin = token.data() + (token[0] == '+' && token.size() > 1 && token[1] != '-');
        long long value = 0;
        const auto [stop, error] = std::from_chars(begin, token.data() + token.size(), value);
        // Values beyond long long come back as an error, those merely beyond int are caught by the
        // two comparisons. Both end the line before anything is stored.
        if (error != std::errc() || value > 2147483647LL || value < -2147483648LL) break;
        row[k] = value >= 0 && value <= 2 ? static_cast<int>(value) : kMissingGenotype;
        // Tested after the store, so that 1x leaves a 1 in its column and only the tokens behind
        // it are lost.
        if (stop != token.data() + token.size()) break;
    }
    return row;
}

TEST(ReadTrainingGenotypeFileLines, EveryLineReadsAsTheRulesSay) {
    // Mostly one-digit codes between single separators, as full-size panels are, with the
    // rarer forms mixed in at random places so that every offset within a run is hit.
    const char* common[] = {"0", "1", "2", "9"};
    const char* rare[] = {"-1", "10", "+2", "-0", "3", "x", "1x", "2147483648", "007", "."};
    const char* separators[] = {" ", "\t", "  ", " \t", "\r", "\v"};
    // A fixed seed makes the generator give the same lines on every run.
    std::mt19937 random(20240611);
    constexpr int kMarkers = 400;
    std::string map, panel;
    std::vector<std::string> lines(kMarkers);
    for (int i = 0; i < kMarkers; ++i) {
        map += "rs" + std::to_string(i) + " 1 " + std::to_string(i + 1) + " 0.5\n";
        const char* separator = random() % 2 == 0 ? " " : "\t";
        // Between 0 and kPanelSize + 29 values, so that empty lines and lines beyond the cut can
        // both turn up.
        const int count = static_cast<int>(random() % (kPanelSize + 30));
        // Sets how often this line strays from plain codes: at 1 each value is a rare form, at 400
        // about one in 400, which lets many lines run to their full width.
        const int rareEvery = 1 + static_cast<int>(random() % 400);
        for (int k = 0; k < count; ++k) {
            const bool odd = static_cast<int>(random() % static_cast<unsigned>(rareEvery)) == 0;
            lines[i] += odd && random() % 3 == 0 ? separators[random() % 6] : separator;
            lines[i] += odd ? rare[random() % 10] : common[random() % 4];
        }
        // Every row first gets 300 codes 1, so that columns a line leaves alone must stay 1.
        panel += "rs" + std::to_string(i);
        for (int k = 0; k < kPanelSize; ++k) panel += " 1";
        // No separator is needed after the name, since each value in lines[i] brings its own in
        // front.
        panel += "\nrs" + std::to_string(i) + lines[i] + (i % 2 == 0 ? "\n" : "\r\n");
    }
    TempDir dir;
    Intensity store;
    LoadMap(store, dir, map);
    const ChromosomeGenotypes read = ReadPanel(store, dir, panel);
    for (int i = 0; i < kMarkers; ++i)
        ASSERT_EQ(Row(read, 1, i, kPanelSize),
                  ExpectedRow(lines[i], std::vector<int>(kPanelSize, 1)))
            << "line rs" << i << lines[i];
}

// The frequency is the sum of the codes divided by twice the number of called samples. With 151 of
// 300 called, 100 ones and 51 twos give 202 / 302. With 150 called, exactly half, the result is
// -1, which stands for no frequency.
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
    // Index 0 is unused. The first case goes to chromosome 1 and the other six to chromosome 4, so
    // the empty chromosomes 2 and 3 lie between them and case i still lands at genome-wide index
    // i.
    Vector<int> count(23, 0);
    count[1] = 1;
    count[4] = static_cast<int>(std::size(cases)) - 1;
    const Vector<int> chrStart = ChromosomeOffsets(count);
    ChromosomeGenotypes genotypes(23);
    for (int c = 1; c <= 22; ++c) genotypes[c].resize(count[c], kPanelSize, 0);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // The row is a view, so writing through it changes the matrix.
        const auto row = i == 0 ? genotypes[1][0] : genotypes[4][i - 1];
        for (int s = 0; s < kPanelSize; ++s) row[s] = cases[i].codes[s % cases[i].codes.size()];
    }
    const Vector<float> frequency = ComputePopulationBAlleleFrequency(genotypes, chrStart);
    ASSERT_EQ(frequency.dim(), chrStart[23]);
    for (int i = 0; i < frequency.dim(); ++i) EXPECT_EQ(frequency[i], cases[i].expected) << i;
}

}  // namespace
}  // namespace arraycnv
