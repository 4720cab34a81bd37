#include "vcf/phase_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/intensity_reader.h"
#include "support/test_files.h"
#include "support/vcf_files.h"
#include "vcf/vcf_signal_reader.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;
using testing::WriteVcf;

// Samples A to D; each record a case of the phase rules. Every marker of the map but rs6 is
// given (rs6: no record, so no phase).
constexpr const char* kPhasedVcf =
    "##fileformat=VCFv4.2\n##contig=<ID=1>\n"
    "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
    "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
    "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">\n"
    "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\tB\tC\tD\n"
    // Phased heterozygous either way, unphased, missing.
    "1\t100\trs1\tA\tG\t.\t.\t.\tGT:BAF:LRR\t0|1:0.6:0\t1|0:0.4:0\t0/1:0.5:0\t.|.:0.5:0\n"
    // Homozygous (phased or not), haploid, half missing: none.
    "1\t200\trs2\tA\tG\t.\t.\t.\tGT:BAF:LRR\t0|0:0.02:0\t1/1:0.97:0\t1:1:0\t0|.:0.5:0\n"
    // BAF follows REF here (the homozygous REF call has high BAF): the phases turn.
    "1\t300\trs3\tA\tG\t.\t.\t.\tGT:BAF:LRR\t0|1:0.4:0\t1|0:0.6:0\t0|0:0.98:0\t1|1:0.03:0\n"
    // Two ALT alleles, and a heterozygous call of REF and the second ALT.
    "1\t400\trs4\tA\tG,T\t.\t.\t.\tGT:BAF:LRR\t1|2:0.5:0\t2|0:0.5:0\t0|1:0.5:0\t0|0:.:0\n"
    // No GT in the record.
    "1\t500\trs5\tA\tG\t.\t.\t.\tBAF:LRR\t0.5:0\t0.5:0\t0.5:0\t0.5:0\n";

class PhaseOfGenotypes : public ::testing::Test {
protected:
    void SetUp() override {
        store_.InitialIntensity();
        WriteFile(dir_.file("map.pfb"),
                  "rs1 1 100 0.5\nrs2 1 200 0.5\nrs3 1 300 0.5\nrs4 1 400 0.5\nrs5 1 500 0.5\n"
                  "rs6 1 600 0.5\n");
        ::testing::internal::CaptureStderr();
        store_.readMAPFile(dir_.file("map.pfb"));
        ::testing::internal::GetCapturedStderr();
    }
    int at(const char* name) const {
        return store_.chrStart[store_.chrOfMarker(name)] + store_.indexOfMarker(name);
    }
    TempDir dir_;
    Intensity store_;
};

TEST_F(PhaseOfGenotypes, HeterozygousPhasedCallsGiveTheHaplotypeOfTheBAllele) {
    const char* names[] = {"rs1", "rs2", "rs3", "rs4", "rs5", "rs6"};
    const std::vector<std::vector<int>> expected = {
        {1, 0, -1, 0, 0, 0}, {-1, 0, 1, -1, 0, 0}, {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0}};
    for (const char* name : {"phased.vcf", "phased.bcf"}) {
        SCOPED_TRACE(name);
        WriteVcf(dir_.file(name), kPhasedVcf);
        VcfReadSettings settings;
        settings.readPhase = true;
        // The passes after the first read a BCF in chunks of two records side by side.
        settings.passThreads = 2;
        settings.recordsPerChunk = 2;
        VcfSignalReader reader(dir_.file(name), store_, settings);
        std::vector<VcfSampleSignals> batch;
        // All four, then B and C alone (rs3 is turned by C's homozygous call alone).
        for (const auto& [first, count] : {std::pair{0, 4}, std::pair{1, 2}, std::pair{0, 4}}) {
            reader.readBatch(first, count, batch);
            for (int k = 0; k < count; ++k) {
                const VcfSampleSignals& sample = batch[static_cast<std::size_t>(k)];
                SCOPED_TRACE(sample.id);
                ASSERT_EQ(sample.phase.size(), 6u);
                for (std::size_t m = 0; m < 6; ++m)
                    EXPECT_EQ(sample.phase[static_cast<std::size_t>(at(names[m]))],
                              expected[static_cast<std::size_t>(first + k)][m])
                        << names[m];
            }
        }
        // A batch of one sample has no homozygous calls to turn rs3 by: ALT is B.
        reader.readBatch(0, 1, batch);
        EXPECT_EQ(batch[0].phase[static_cast<std::size_t>(at("rs3"))], 1);
    }
}

TEST_F(PhaseOfGenotypes, WithoutTheSettingNoGenotypeIsRead) {
    WriteFile(dir_.file("phased.vcf"), kPhasedVcf);
    VcfSignalReader reader(dir_.file("phased.vcf"), store_, VcfReadSettings{});
    std::vector<VcfSampleSignals> batch;
    reader.readBatch(0, 2, batch);
    EXPECT_TRUE(batch[0].phase.empty());
    EXPECT_EQ(batch[0].baf[at("rs1")], 0.6f);
}

}  // namespace
}  // namespace arraycnv
