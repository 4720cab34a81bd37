#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/mosaic_truth.h"
#include "mosaic/mosaic_table.h"
#include "support/test_files.h"

namespace arraycnv::testing {
namespace {

const std::string kBin = ARRAYCNV_BIN_DIR;

// A reference built from a map of 20,000 markers on chromosome 1 and 3,000 on X, and simulated
// samples, every second one a man, each woman losing one X in a share of her cells; the sexes
// are left to the caller to infer.
class MosaicXRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string map = "Name\tChr\tPosition\tPFB\n";
        for (int i = 0; i < 20000; ++i)
            map += "rs" + std::to_string(i) + "\t1\t" + std::to_string(1000000 + 10000 * i) +
                   "\t0.5\n";
        for (int i = 0; i < 3000; ++i)
            map += "rsX" + std::to_string(i) + "\tX\t" + std::to_string(3000000 + 50000 * i) +
                   "\t0.5\n";
        WriteFile(dir.file("map.pfb"), map);
        ASSERT_EQ(RunCommand(kBin + "/reference/arraycnv-reference --out ref --map map.pfb "
                                    "--null-samples 10 -q",
                             dir.path())
                      .status,
                  0);
    }
    // Simulates the samples and calls them; the mosaic table's rows.
    std::vector<MosaicTableRow> SimulateAndCall(const std::string& simulation) {
        const CommandResult simulated = RunCommand(
            kBin + "/simulate/arraycnv-simulate --reference ref --out sim " + simulation,
            dir.path());
        EXPECT_EQ(simulated.status, 0) << simulated.err;
        const CommandResult called = RunCommand(
            kBin +
                "/arraycnv --callcnv --filelist sim/samples.list --outfile calls.txt "
                "--reference ref --mosaic m.tsv",
            dir.path());
        EXPECT_EQ(called.status, 0) << called.err;
        return ReadMosaicTable(dir.file("m.tsv"));
    }
    TempDir dir;
};

TEST_F(MosaicXRun, AWomansXLossIsOneWholeXLossAndAManHasNoXEvent) {
    const std::vector<MosaicTableRow> rows = SimulateAndCall(
        "--samples 8 --null-samples 0 --cnvs 2 --sex-chromosome-cnvs 0 "
        "--mosaic-x-loss 0.1,0.2,0.3,0.5 --seed 3");
    const std::vector<MosaicTruthRow> truth = ReadMosaicTruth(dir.file("sim/mosaic_truth.tsv"));
    ASSERT_EQ(truth.size(), 4u);  // the four women
    for (const MosaicTruthRow& t : truth) {
        std::vector<const MosaicTableRow*> ofSample;
        for (const MosaicTableRow& row : rows)
            if (row.sample == t.sample) ofSample.push_back(&row);
        ASSERT_EQ(ofSample.size(), 1u) << t.sample;
        const MosaicEvent& event = ofSample[0]->event;
        EXPECT_EQ(event.chr, "X");
        EXPECT_EQ(event.arm, "whole");
        EXPECT_EQ(event.type, MosaicType::Loss);
        EXPECT_EQ(event.start, t.start);
        EXPECT_EQ(event.end, t.end);
        EXPECT_NEAR(event.cellFraction, t.fraction, 0.05) << t.sample;
    }
    EXPECT_EQ(rows.size(), truth.size());  // no row for the men
}

// A woman's germline CNVs on X (20-30 Mb here: a one-copy deletion, a duplication and a
// homozygous deletion) are events of their own beside her clone's loss, which is still the
// whole X.
TEST_F(MosaicXRun, GermlineCnvsOnXStayApartFromTheWholeXLoss) {
    const std::vector<MosaicTableRow> rows = SimulateAndCall(
        "--samples 2 --null-samples 0 --cnvs 2 --sex-chromosome-cnvs 3 --min-length 400 "
        "--max-length 600 --mosaic-x-loss 0.3 --seed 5");
    int whole = 0;
    for (const MosaicTableRow& row : rows) {
        EXPECT_EQ(row.sample, "sim01");
        if (row.event.arm != "whole") {
            // In every cell, or beyond one copy lost (a homozygous deletion's BAF is noise).
            EXPECT_TRUE(row.event.cellFraction >= 0.8 || row.event.lrrShift < -1.0)
                << row.event.start << " " << row.event.cellFraction;
            continue;
        }
        ++whole;
        EXPECT_EQ(row.event.type, MosaicType::Loss);
        EXPECT_NEAR(row.event.cellFraction, 0.3, 0.05);
    }
    EXPECT_EQ(whole, 1);
}

}  // namespace
}  // namespace arraycnv::testing
