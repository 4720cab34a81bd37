/*
 * Simulates one small cohort into text intensity files and a CohortVcf in the same run, then
 * checks the VCF side against the text side. SimulateCohort fills the CohortVcf it is handed and
 * write() puts that on disk, so write() has to follow the simulation. One test reads the BCF back
 * through VcfSignalReader and compares its signals with those parsed from the text files. The
 * other walks a compressed VCF with htslib and works out from the truth file which genotypes
 * should be called.
 */
#include "simulate/cohort_vcf.h"

#include <gtest/gtest.h>
#include <htslib/vcf.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "simulate/cohort.h"
#include "store/extra_markers.h"
#include "store/intensity.h"
#include "store/intensity_reader.h"
#include "formats/truth_file.h"
#include "support/test_files.h"
#include "vcf/vcf_signal_reader.h"

namespace arraycnv {
namespace {

// Comparing bit patterns lets missing values match: NaN == NaN is false, but equal NaN bits are
// equal integers. It also demands exact floats, with no tolerance.
template <typename Values>
std::vector<std::uint32_t> Bits(const Values& values) {
    std::vector<std::uint32_t> bits;
    for (float v : values) {
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        bits.push_back(b);
    }
    return bits;
}

// A cohort of three samples (the last without CNVs) on a small map with X and Y markers,
// missing values among them, written both ways.
class SimulatedCohortVcf : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.samples = 3;
        settings_.nullSamples = 1;
        settings_.planting.cnvs = 5;
        settings_.planting.maxLength = 40;
        settings_.planting.minGap = 10;
        settings_.signal.nanFraction = 0.01;
        // The index runs on from X into Y: 0-299 are X at 3,000,000 to 5,990,000, and 300-399 are
        // Y at 6,000,000 to 6,990,000.
        for (int i = 0; i < 400; ++i) {
            const bool x = i < 300;
            sex_.markers.name.push_back((x ? "rsX" : "rsY") + std::to_string(i));
            sex_.markers.chr.push_back(x ? 'X' : 'Y');
            sex_.markers.pos.push_back(3000000 + 10000 * i);
            sex_.markers.pfb.push_back(0.5);
        }
        sex_.pseudoautosomal = kDefaultPseudoautosomalRanges;
        // The settings hold a pointer to sex_, which stays valid because both are members of the
        // same fixture.
        settings_.sexChromosomes = &sex_;
    }

    MarkerMap map_ = SynthesizeMarkerMap(3000, 7);
    SexChromosomeReference sex_;
    CohortSettings settings_;
    testing::TempDir dir_;
};

TEST_F(SimulatedCohortVcf, TheBcfHoldsWhatTheCallerReadsFromEachSampleFile) {
    // Values read back 37 markers at a time: blocks end inside chromosomes and across them.
    CohortVcf vcf(map_, &sex_.markers, 1000);
    const CohortFiles files = SimulateCohort(map_, settings_, dir_.file("sim"), nullptr, &vcf);
    const std::string path = dir_.file("cohort.bcf");
    vcf.write(path);
    EXPECT_TRUE(std::filesystem::exists(path + ".csi"));

    Intensity store;
    store.InitialIntensity();
    WriteMarkerMapFile(dir_.file("map.pfb"), map_);
    ::testing::internal::CaptureStderr();
    store.readMAPFile(dir_.file("map.pfb"));
    ::testing::internal::GetCapturedStderr();
    // The map's markers come from the store and the X and Y markers are passed separately, so the
    // summary counts them apart as matched and extraMatched.
    VcfSignalReader reader(path, store, VcfReadSettings{}, &sex_.markers);
    std::vector<VcfSampleSignals> batch;
    reader.readBatch(0, 3, batch);
    EXPECT_EQ(reader.summary().matched, map_.size());
    EXPECT_EQ(reader.summary().extraMatched, sex_.markers.size());
    EXPECT_EQ(reader.summary().unmatched, 0);
    const ExtraMarkerTable table(sex_.markers.name);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Vector<float> lrr, baf;
        ExtraSignals extra;
        ReadIntensityFileWithExtraMarkers(store, files.intensityFiles[k], lrr, baf, table, extra);
        EXPECT_EQ(batch[k].id, SampleId(settings_, k));
        EXPECT_EQ(Bits(batch[k].lrr), Bits(lrr));
        EXPECT_EQ(Bits(batch[k].baf), Bits(baf));
        EXPECT_EQ(Bits(batch[k].extra.lrr), Bits(extra.lrr));
        EXPECT_EQ(Bits(batch[k].extra.baf), Bits(extra.baf));
    }
}

// Genotypes: called at two-copy SNPs, missing on probes, inside CNVs and on X and Y; contigs
// the map's labels, then X and Y.
TEST_F(SimulatedCohortVcf, GenotypesAreCalledWhereTheSampleHasTwoCopies) {
    CohortVcf vcf(map_, &sex_.markers);
    const CohortFiles files = SimulateCohort(map_, settings_, dir_.file("sim"), nullptr, &vcf);
    const std::string path = dir_.file("cohort.vcf.gz");
    vcf.write(path);
    std::vector<std::vector<bool>> inCnv(3, std::vector<bool>(map_.size(), false));
    const std::vector<int> starts = ChromosomeStarts(map_);
    for (const TruthCnv& t : ReadTruthFile(files.truth)) {
        if (IsSexChromosome(t.chr)) continue;
        // The last digit picks the row, so sim3 gives 2. This works for at most nine samples; the
        // assertion after the loop checks the naming.
        const int k = t.sample.back() - '1';  // sim1..sim3
        // Truth indexes count from 1 within the chromosome and include the last marker. With a
        // start of 100, markers 6 to 10 become g = 105 to 109.
        for (int g = starts[t.chr] + t.firstIndex - 1; g < starts[t.chr] + t.lastIndex; ++g)
            inCnv[k][g] = true;
    }
    ASSERT_EQ(SampleId(settings_, 2).back(), '3');

    htsFile* file = hts_open(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    bcf_hdr_t* header = bcf_hdr_read(file);
    ASSERT_EQ(header->n[BCF_DT_CTG], 24);
    EXPECT_STREQ(bcf_hdr_id2name(header, 0), ChromosomeLabel(map_, 1).c_str());
    EXPECT_STREQ(bcf_hdr_id2name(header, 23), "Y");
    bcf1_t* record = bcf_init();
    int32_t* gt = nullptr;
    // htslib allocates and grows this buffer, recording its size in capacity, so one buffer serves
    // the whole loop and is released with free.
    int capacity = 0;
    int g = 0, called = 0;
    while (bcf_read(file, header, record) == 0) {
        // Three samples with two alleles each give 6 values; sample k's alleles start at gt[2 *
        // k].
        ASSERT_EQ(bcf_get_genotypes(header, record, &gt, &capacity), 6);
        // The ID is decoded lazily, so record->d.id can be read only after this unpacking.
        bcf_unpack(record, BCF_UN_STR);
        // Records are expected in map order with X and Y after them, so the running count g
        // doubles as the map index.
        const bool autosome = g < map_.size();
        if (autosome) {
            ASSERT_STREQ(record->d.id, map_.name[g].c_str());
        }
        for (int k = 0; k < 3; ++k) {
            const bool expected = autosome && !IsCopyNumberProbe(map_.name[g]) && !inCnv[k][g];
            ASSERT_EQ(!bcf_gt_is_missing(gt[2 * k]), expected) << g << " " << k;
            called += expected;
        }
        ++g;
    }
    // The loop stops on a read error as well as at the end of the file, so the count shows that no
    // record was lost.
    EXPECT_EQ(g, map_.size() + sex_.markers.size());
    // Requires calls at more than two thirds of the three samples' map genotypes, so the test
    // cannot pass on a file of mostly missing ones.
    EXPECT_GT(called, 2 * map_.size());
    std::free(gt);
    bcf_destroy(record);
    bcf_hdr_destroy(header);
    hts_close(file);
}

}  // namespace
}  // namespace arraycnv
