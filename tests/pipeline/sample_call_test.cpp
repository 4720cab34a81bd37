// One sample called in memory, as the caller's loop, the builder's calibration and other front
// ends call it: on a small reference with planted deletions.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pipeline/chromosome_visits.h"
#include "pipeline/plan_parts.h"
#include "formats/qc_table.h"
#include "pipeline/quality_line.h"
#include "pipeline/sample_call.h"
#include "store/intensity.h"
#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv {
namespace {

const std::vector<int> kMarkers = {600, 400, 300};

// The classic store's 22 autosomes, of which the map fills the first three.
const std::string kAutosomes = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22";

const std::vector<testing::PlantedSignal> kPlanted = {
    {1, 200, 239, -0.6f},
    {2, 360, 399, -0.6f},
    {3, 100, 139, -0.6f},
};

// The tiny reference loaded as the caller loads it, and its p-value columns for -min 10.
class SampleCall : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shared_ = new Shared;
        Shared& s = *shared_;
        testing::WriteTinyReference(s.dir.path(), kMarkers);
        const std::string cfg = s.dir.file("configfile");
        std::streambuf* saved = std::cerr.rdbuf(nullptr);
        s.store.InitialIntensity();
        s.store.readMAPFile(cfg + "/Illumina.550k.pfb");
        s.store.Seg_CNV_Initial(cfg);
        s.genotypes = s.store.readTrainingGenotypeFile(cfg + "/Illumina.550K.training.genotype");
        s.pDel = s.store.readFile(cfg + "/Illumina.550.p.Del").getCol(kMinLength - 3);
        s.pDup = s.store.readFile(cfg + "/Illumina.550.p.Dup").getCol(kMinLength - 3);
        std::cerr.rdbuf(saved);
        s.populationBAF = ComputePopulationBAlleleFrequency(s.genotypes, s.store.chrStart);
        s.reference = std::make_unique<SampleReference>(
            SampleReference{s.store, s.genotypes, s.populationBAF});
        testing::WriteFile(s.dir.file("s.txt"), testing::TinySampleFile(kMarkers, kPlanted, 11));
    }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }

    // The sample file's signals; noiseScale multiplies every LRR (a noisy array).
    static SampleSignals Signals(float noiseScale = 1.0f) {
        SampleSignals signals;
        signals.id = "D1";
        shared_->store.ReadIntensityFile(shared_->dir.file("s.txt"), signals.lrr, signals.baf);
        for (int g = 0; g < signals.lrr.dim(); ++g) signals.lrr[g] *= noiseScale;
        return signals;
    }

    static SamplePlan Plan(int chrid) {
        const Shared& s = *shared_;
        return SamplePlan{*s.reference, kMinLength, chrid, s.pDel, s.pDup};
    }

    // The chromosome field of each row.
    static std::vector<std::string> RowChromosomes(const std::string& rows) {
        std::vector<std::string> chromosomes;
        std::istringstream lines(rows);
        std::string id, chr, rest;
        while (lines >> id >> chr && std::getline(lines, rest)) {
            EXPECT_EQ(id, "D1");
            chromosomes.push_back(chr);
        }
        return chromosomes;
    }

    // The QC row's fields by the QC table's column names.
    static std::map<std::string, std::string> QcFields(const std::string& row) {
        EXPECT_EQ(row.back(), '\n');
        std::istringstream names(QcHeader()), values(row.substr(0, row.size() - 1));
        std::map<std::string, std::string> fields;
        std::string name, value;
        while (std::getline(names, name, '\t') && std::getline(values, value, '\t'))
            fields[name.back() == '\n' ? name.substr(0, name.size() - 1) : name] = value;
        EXPECT_FALSE(std::getline(values, value, '\t')) << row;
        return fields;
    }

    static constexpr int kMinLength = 10;
    struct Shared {
        testing::TempDir dir;
        Intensity store;
        ChromosomeGenotypes genotypes;
        Vector<float> populationBAF, pDel, pDup;
        std::unique_ptr<SampleReference> reference;
    };
    static Shared* shared_;
};

SampleCall::Shared* SampleCall::shared_ = nullptr;

TEST_F(SampleCall, GivesRowsQualityLineAndMessagesInTheRunsOrder) {
    SampleSignals signals = Signals();
    const SampleCallResult result = CallOneSample(Plan(0), signals);
    ASSERT_TRUE(result.called);
    EXPECT_EQ(RowChromosomes(result.rows), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(result.qualityLine, QualityLine("D1", result.quality));
    EXPECT_EQ(result.messages.substr(0, result.qualityLineAt), "\nNormalizing:... ");
    EXPECT_EQ(result.messages.substr(result.qualityLineAt), "\nCalling CNV:... " + kAutosomes);
    EXPECT_EQ(result.qcRow, "");
}

// Each chromosome called alone gives the rows it gives in the whole sample's call: the
// stretches are cut at the store's offsets after the genome-wide normalisation.
TEST_F(SampleCall, OneChromosomeGivesItsRowsOfTheWholeSample) {
    SampleSignals whole = Signals();
    const std::string allRows = CallOneSample(Plan(0), whole).rows;
    std::string joined;
    for (int chrid = 1; chrid <= 3; ++chrid) {
        SampleSignals signals = Signals();
        const SampleCallResult result = CallOneSample(Plan(chrid), signals);
        EXPECT_EQ(result.messages.substr(result.qualityLineAt),
                  "\nCalling CNV:...  " + std::to_string(chrid));
        for (const std::string& chr : RowChromosomes(result.rows))
            EXPECT_EQ(chr, std::to_string(chrid));
        joined += result.rows;
    }
    EXPECT_EQ(joined, allRows);
}

// The QC row counts the sample's rows; a sample beyond the quality gate gets its quality line
// and QC row but no rows.
TEST_F(SampleCall, QcRowCountsTheRowsAndANoisySampleGetsNone) {
    PlanParts parts;
    parts.measureQc(shared_->store, nullptr);
    SamplePlan plan = Plan(0);
    parts.pointAt(plan);
    struct Case {
        float noiseScale;
        bool called;
    };
    for (const Case c : {Case{1.0f, true}, Case{8.0f, false}}) {
        SampleSignals signals = Signals(c.noiseScale);
        const SampleCallResult result = CallOneSample(plan, signals);
        EXPECT_EQ(result.called, c.called) << c.noiseScale;
        EXPECT_EQ(result.qualityLine, QualityLine("D1", result.quality));
        const auto rows = RowChromosomes(result.rows);
        EXPECT_EQ(rows.empty(), !c.called);
        if (!c.called) {
            EXPECT_EQ(result.messages.substr(result.qualityLineAt), "\nCalling CNV:... ");
        }
        const std::map<std::string, std::string> qc = QcFields(result.qcRow);
        EXPECT_EQ(qc.at("sample"), "D1");
        EXPECT_EQ(qc.at("calls"), std::to_string(rows.size()));
        EXPECT_EQ(qc.at("QC"), c.called ? "pass" : "fail");
    }
}

// The visitor sees each autosome's stretch of the normalised signals, in order (empty for an
// autosome the map has no marker of), or none of a sample beyond the quality gate.
TEST_F(SampleCall, VisitsEachAutosomesStretchOfTheNormalisedSignals) {
    SampleSignals signals = Signals();
    Vector<float> lrr = signals.lrr, baf = signals.baf;
    const Vector<float> quality = NormaliseSampleSignals(lrr, baf);
    std::vector<int> seen;
    const Vector<float> visited = NormaliseAndVisitChromosomes(
        *shared_->reference, signals.lrr, signals.baf, 0,
        [&](int c, const Vector<float>& chrLrr, const Vector<float>& chrBaf,
            const ChromosomeReference&) {
            seen.push_back(c);
            const int offset = shared_->store.chrStart[c];
            const std::size_t k = static_cast<std::size_t>(c - 1);
            ASSERT_EQ(chrLrr.dim(), k < kMarkers.size() ? kMarkers[k] : 0) << c;
            for (int i = 0; i < chrLrr.dim(); ++i) {
                EXPECT_EQ(chrLrr[i], lrr[offset + i]);
                EXPECT_EQ(chrBaf[i], baf[offset + i]);
            }
        });
    ASSERT_EQ(seen.size(), 22u);
    for (int c = 1; c <= 22; ++c) EXPECT_EQ(seen[static_cast<std::size_t>(c - 1)], c);
    EXPECT_EQ(visited[0], quality[0]);
    EXPECT_EQ(visited[1], quality[1]);

    SampleSignals noisy = Signals(8.0f);
    seen.clear();
    NormaliseAndVisitChromosomes(*shared_->reference, noisy.lrr, noisy.baf, 0,
                                 [&](int c, const Vector<float>&, const Vector<float>&,
                                     const ChromosomeReference&) { seen.push_back(c); });
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace arraycnv
