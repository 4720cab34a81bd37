/*
 * Reads LRR and BAF of several samples from VCF and BCF files and checks them against a small
 * marker store. The fixture loads a five-marker map and one extra marker, and the tests build a
 * reader over that store and call readBatch for ranges of samples. Expected values come from the
 * text files that SplitVcf writes from the same input, or are written out by hand. Faults are
 * split between those the constructor throws and those that appear when a batch is read.
 */
#include "vcf/vcf_signal_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "convert/sample_files.h"
#include "convert/vcf_input.h"
#include "text_io/input_error.h"
#include "store/intensity_reader.h"
#include "support/test_files.h"
#include "support/vcf_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;
using testing::WriteVcf;

constexpr const char* kHeader =
    "##fileformat=VCFv4.2\n"
    "##contig=<ID=chr1>\n##contig=<ID=chr2>\n##contig=<ID=chrX>\n"
    "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
    "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
    "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">\n"
    "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\tB\tC\n";

// Records for the map of VcfBatches below, each with a case of the sample reader's rules.
constexpr const char* kRecords =
    // Out of map order, and named twice: the last record's values count.
    "chr2\t50\trs6\tA\tG\t.\t.\t.\tGT:BAF:LRR\t0/1:0.9:0.9\t0/1:0.9:0.9\t0/1:0.9:0.9\n"
    "chr1\t100\trs1\tA\tG\t.\t.\t.\tGT:BAF:LRR\t0/1:0.515625:-0.125\t0/"
    "0:0.0123:0.123456789\t.:.:.\n"
    "chr1\t150\trsOther\tA\tG\t.\t.\t.\tGT:BAF:LRR\t0/1:0.5:0\t0/1:0.5:0\t0/1:0.5:0\n"
    // A missing or non-finite value of either signal makes the marker missing.
    "chr1\t200\trs2\tA\tG\t.\t.\t.\tGT:BAF:LRR\t0/1:0.5:nan\t0/0:.:0.25\t1/1:1:-inf\n"
    // A copy-number probe's missing BAF is 0.
    "chr1\t300\tcn3\tA\tG\t.\t.\t.\tBAF:LRR\t.:-0.5\t0.01:-0.625\t.:.\n"
    "chr2\t50\trs6\tA\tG\t.\t.\t.\tGT:BAF:LRR\t1/1:0.96875:0.0625\t0/0:0:-1.5\t0/1:0.5:3e-07\n"
    "chrX\t1000\trsX1\tA\tG\t.\t.\t.\tGT:BAF:LRR\t0/1:0.5:0.25\t1:1:-0.75\t0/0:.:0\n";

// A store of five markers: rs1, rs2, cn3, rs4 on chromosome 1 (rs4 in no record), rs6 on 2;
// and one extra marker, rsX1 on X.
class VcfBatches : public ::testing::Test {
protected:
    void SetUp() override {
        // The markers are loaded from a map file between a stderr capture and its release, which
        // keeps whatever the loading prints out of the test output. In the map, cn3 has a PFB of 2
        // where the other markers have 0.5.
        store_.InitialIntensity();
        WriteFile(dir_.file("map.pfb"),
                  "rs1 1 100 0.5\nrs2 1 200 0.5\ncn3 1 300 2\nrs4 1 400 0.5\nrs6 2 50 0.5\n");
        ::testing::internal::CaptureStderr();
        store_.readMAPFile(dir_.file("map.pfb"));
        ::testing::internal::GetCapturedStderr();
        // The four vectors are parallel: entry 0 of each describes rsX1. That marker is not in the
        // map above, so its values are expected in a sample's extra signals and not in its
        // store-wide vectors.
        extra_.name = {"rsX1"};
        extra_.chr = {'X'};
        extra_.pos = {1000};
        extra_.pfb = {0.5};
    }

    // The message of the InputError that f throws, or "" when it throws none.
    template <typename F>
    static std::string ErrorOf(F f) {
        // Other exception types are not caught and fail the test. Since "" means that nothing was
        // thrown, callers look for a piece of the expected message, which "" cannot contain.
        try {
            f();
        } catch (const InputError& error) {
            return error.what();
        }
        return "";
    }

    // Index of a marker in a sample's lrr and baf vectors, which run over all chromosomes of the
    // store: the start of the marker's chromosome plus its place within it. For rs6 that is the
    // start of chromosome 2 plus the place of rs6 there.
    int at(const char* name) const {
        return store_.chrStart[store_.chrOfMarker(name)] + store_.indexOfMarker(name);
    }

    TempDir dir_;
    Intensity store_;
    SexChromosomeMarkers extra_;
};

// Floats compared bit for bit, so that NaN equals NaN.
template <typename Values>
std::vector<std::uint32_t> Bits(const Values& values) {
    std::vector<std::uint32_t> bits;
    for (float v : values) {
        std::uint32_t b;
        // Copying the bytes keeps the exact pattern, so 0 and -0 differ here although == calls
        // them equal.
        std::memcpy(&b, &v, sizeof b);
        bits.push_back(b);
    }
    return bits;
}

// The first pass decompressed by two threads of htslib's; later passes over a BCF read by
// three threads side by side, two records each at a time.
VcfReadSettings SideBySide() {
    // Chunks of two split the seven records of kRecords into at least four, more than the three
    // threads. The two rs6 records are the first and the sixth, so they cannot share a chunk, and
    // the rule that the last one counts must hold across chunks.
    VcfReadSettings settings;
    settings.decompressionThreads = 2;
    settings.passThreads = 3;
    settings.recordsPerChunk = 2;
    return settings;
}

// The split sample files serve as the reference: whatever the container and thread settings, a
// batch must equal, bit for bit, what reading those files gives.
TEST_F(VcfBatches, EveryBatchHoldsWhatTheSampleFilesOfASplitRead) {
    for (const char* name : {"cohort.vcf", "cohort.bcf"}) {
        const std::string path = dir_.file(name);
        WriteVcf(path, std::string(kHeader) + kRecords);
        const std::string out = dir_.file(std::string(name) + ".split");
        // Runs once per input; both settings below are compared with the same files, found as
        // out/A.txt, out/B.txt and out/C.txt.
        SplitVcf(path, SplitOutputs{out, out + ".list", out + ".pfb"}, false);
        for (const VcfReadSettings& settings : {VcfReadSettings{}, SideBySide()}) {
            SCOPED_TRACE(std::string(name) + ", pass threads " +
                         std::to_string(settings.passThreads));
            VcfSignalReader reader(path, store_, settings, &extra_);
            ASSERT_EQ(reader.samples(), (std::vector<std::string>{"A", "B", "C"}));
            // C takes the slot A filled, and must not keep A's values; the last pass reads
            // every sample again, after the first pass.
            std::vector<VcfSampleSignals> batch;
            for (const auto& [first, count] : {std::pair{0, 2}, {2, 1}, {0, 3}}) {
                reader.readBatch(first, count, batch);
                ASSERT_EQ(batch.size(), static_cast<std::size_t>(count));
                for (const VcfSampleSignals& sample : batch) {
                    SCOPED_TRACE(sample.id);
                    Vector<float> lrr, baf;
                    ExtraSignals extra;
                    // Names the same single marker as extra_, so entry 0 of the extra vectors
                    // means rsX1 on both sides of the comparison.
                    const ExtraMarkerTable table({"rsX1"});
                    ReadIntensityFileWithExtraMarkers(store_, out + "/" + sample.id + ".txt", lrr,
                                                      baf, table, extra);
                    EXPECT_EQ(Bits(sample.lrr), Bits(lrr));
                    EXPECT_EQ(Bits(sample.baf), Bits(baf));
                    EXPECT_EQ(Bits(sample.extra.lrr), Bits(extra.lrr));
                    EXPECT_EQ(Bits(sample.extra.baf), Bits(extra.baf));
                }
            }
            // The last range read was {0, 3}, so the batch holds A, B and C in that order and
            // index 2 is C.
            const VcfSampleSignals& c = batch[2];
            // From the later rs6 record; the earlier one gave 0.9.
            EXPECT_EQ(c.lrr[at("rs6")], 3e-07f);
            EXPECT_EQ(c.lrr[at("rs1")], kMissingLrr);
            // C lacks both signals at cn3. The zero that stands in for a probe's missing BAF needs
            // an LRR beside it, as A has with -0.5; without one the marker is missing.
            EXPECT_EQ(c.baf[at("cn3")], kMissingBaf);
            const VcfMatchSummary& summary = reader.summary();
            // The seven records are rsOther, which matches nothing, rsX1, which is the extra
            // marker, and five for the store. Those five give four matched markers because rs6
            // comes twice, and rs4 has no record.
            EXPECT_EQ(summary.records, 7);
            EXPECT_EQ(summary.unmatched, 1);
            EXPECT_EQ(summary.storeMarkers, 5);
            EXPECT_EQ(summary.matched, 4);
            EXPECT_EQ(summary.extraMatched, 1);
        }
    }
}

// The contigs are written 1, chr2 and X while the map has 1 and 2, so the chr prefix must not
// affect the match either.
TEST_F(VcfBatches, ByPositionMatchesMarkersWhateverTheRecordsAreCalled) {
    WriteVcf(dir_.file("renamed.bcf"),
             "##fileformat=VCFv4.2\n##contig=<ID=1>\n##contig=<ID=chr2>\n##contig=<ID=X>\n"
             "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B\">\n"
             "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"L\">\n"
             "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\n"
             "1\t100\tAX-1\tA\tG\t.\t.\t.\tBAF:LRR\t0.25:0.5\n"
             "1\t101\trs2\tA\tG\t.\t.\t.\tBAF:LRR\t0.25:0.5\n"  // rs2's name, not its place
             "1\t300\t.\tA\tG\t.\t.\t.\tBAF:LRR\t.:-0.5\n"      // cn3 by place: a probe
             "chr2\t50\tAX-6\tA\tG\t.\t.\t.\tBAF:LRR\t0.75:-0.25\n"
             "X\t1000\tAX-X1\tA\tG\t.\t.\t.\tBAF:LRR\t1:0.125\n");
    VcfReadSettings settings;
    settings.match = MarkerMatch::kPosition;
    VcfSignalReader reader(dir_.file("renamed.bcf"), store_, settings, &extra_);
    std::vector<VcfSampleSignals> batch;
    reader.readBatch(0, 1, batch);
    const VcfSampleSignals& a = batch[0];
    EXPECT_EQ(a.baf[at("rs1")], 0.25f);
    // The record called rs2 lies at 101 and the map puts rs2 at 200, so under position matching it
    // fills nothing.
    EXPECT_EQ(a.lrr[at("rs2")], kMissingLrr);
    // The record has no ID, so the rule that a probe's missing BAF is 0 has to follow from the
    // marker found at 1:300.
    EXPECT_EQ(a.baf[at("cn3")], 0.0f);
    EXPECT_EQ(a.lrr[at("cn3")], -0.5f);
    EXPECT_EQ(a.lrr[at("rs6")], -0.25f);
    EXPECT_EQ(a.extra.lrr, std::vector<float>{0.125f});
    // rs1, cn3 and rs6 match. The record at 101 is the unmatched one, and the X record counts as
    // an extra marker instead.
    EXPECT_EQ(reader.summary().matched, 3);
    EXPECT_EQ(reader.summary().unmatched, 1);
}

TEST_F(VcfBatches, ASubsetIsReadInFileOrderUnderRenamedTags) {
    std::string text = std::string(kHeader) + kRecords;
    // Renames each tag in the header and in the records. The search resumes five characters on,
    // past the inserted BAF_1 or LRR_1; starting again at the same place would find the tag
    // forever.
    for (const char* tag : {"BAF", "LRR"})
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 5))
            text.replace(at, 3, std::string(tag) + "_1");
    VcfReadSettings settings = SideBySide();
    settings.lrrTag = "LRR_1";
    settings.bafTag = "BAF_1";
    // Given in the reverse of the file's column order, yet samples() must return B before C.
    settings.sampleSubset = {"C", "B"};
    for (const char* name : {"tags.vcf", "tags.bcf"}) {
        SCOPED_TRACE(name);
        WriteVcf(dir_.file(name), text);
        VcfSignalReader reader(dir_.file(name), store_, settings);
        ASSERT_EQ(reader.samples(), (std::vector<std::string>{"B", "C"}));
        std::vector<VcfSampleSignals> batch;
        // Ranges count within the subset: {1, 1} is C, although index 1 among the file's columns
        // is B. C comes last in both batches, which is why back() is checked.
        for (const auto& [first, count] : {std::pair{1, 1}, {0, 2}}) {
            reader.readBatch(first, count, batch);
            EXPECT_EQ(batch.back().id, "C");
            EXPECT_EQ(batch.back().lrr[at("rs6")], 3e-07f);
            EXPECT_EQ(Bits(std::vector<float>{batch.back().lrr[at("rs1")]}),
                      Bits(std::vector<float>{kMissingLrr}));
            // This reader was given no extra markers, so the vector stays empty though the file
            // has an rsX1 record.
            EXPECT_TRUE(batch.back().extra.lrr.empty());
        }
        EXPECT_EQ(batch[0].id, "B");
        EXPECT_EQ(batch[0].lrr[at("rs1")], 0.123456789f);
        EXPECT_EQ(batch[0].lrr[at("rs6")], -1.5f);
    }
}

TEST_F(VcfBatches, FaultsNameTheFileAndWhatIsWrong) {
    const std::string path = dir_.file("cohort.bcf");
    WriteVcf(path, std::string(kHeader) + kRecords);
    WriteVcf(dir_.file("nosamples.vcf"),
             "##fileformat=VCFv4.2\n##contig=<ID=1>\n"
             "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B\">\n"
             "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"L\">\n"
             "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n1\t100\trs1\tA\tG\t.\t.\t.\n");
    // Swaps the ten characters of Type=Float for Type=String in the LRR declaration alone: the
    // text searched for runs on to the L of its description, which the BAF line does not have.
    WriteVcf(dir_.file("strings.vcf"),
             std::string(kHeader).replace(std::string(kHeader).find("Type=Float,Description=\"L"),
                                          10, "Type=String") +
                 "chr1\t100\trs1\tA\tG\t.\t.\t.\tBAF:LRR\t0.5:x\t0.5:0\t0.5:0\n");
    VcfReadSettings otherTag, subset;
    otherTag.lrrTag = "LRR_2";
    subset.sampleSubset = {"A", "Z"};
    const struct {
        std::string file;
        VcfReadSettings settings;
        std::string message;
    } cases[] = {
        {dir_.file("absent.bcf"), {}, "absent.bcf could not be opened"},
        {dir_.file("map.pfb"), {}, "map.pfb is not a VCF or BCF file"},
        {path, otherTag, "declares no FORMAT/LRR_2 field of type Float"},
        {dir_.file("strings.vcf"), {}, "declares no FORMAT/LRR field of type Float"},
        {dir_.file("nosamples.vcf"), {}, "nosamples.vcf has no sample columns"},
        {path, subset, "has no sample 'Z' of the sample subset"},
    };
    for (const auto& c : cases) {
        // Constructing the reader is enough to raise these faults; no batch is read.
        const std::string message = ErrorOf([&] { VcfSignalReader(c.file, store_, c.settings); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }

    // No record stands for a marker of the reference.
    std::vector<VcfSampleSignals> batch;
    VcfReadSettings byPosition;
    byPosition.match = MarkerMatch::kPosition;
    WriteVcf(dir_.file("elsewhere.vcf"),
             std::string(kHeader) + "chr1\t7\trs1x\tA\tG\t.\t.\t.\tBAF:LRR\t0.5:0\t0.5:0\t0.5:0\n");
    // Built outside ErrorOf, so the constructor must accept this file. That its one record, at
    // chr1:7, matches no marker is reported by the first readBatch.
    VcfSignalReader elsewhere(dir_.file("elsewhere.vcf"), store_, byPosition);
    EXPECT_NE(ErrorOf([&] { elsewhere.readBatch(0, 3, batch); })
                  .find("none of its 1 records stands for a marker of the reference (matched by "
                        "chromosome and position)"),
              std::string::npos);

    // A file rewritten between two batches is not read with the first one's matching, whether
    // a record was added, dropped or moved.
    const std::string rs4 = "chr1\t400\trs4\tA\tG\t.\t.\t.\tBAF:LRR\t0:0\t0:0\t0:0\n";
    const std::string records = kRecords;
    // The first text adds an eighth record at the end, the second cuts off the chrX record, and
    // the third puts rs4 in front so that the others move down. The chrX record matched nothing
    // here, as these readers get no extra markers, but its loss must still be noticed.
    for (const std::string& rewritten :
         {records + rs4, records.substr(0, records.rfind("chrX")), rs4 + records}) {
        for (const VcfReadSettings& settings : {VcfReadSettings{}, SideBySide()}) {
            // Restores the original records, since the previous round left the rewritten file
            // behind.
            WriteVcf(path, std::string(kHeader) + kRecords);
            VcfSignalReader reader(path, store_, settings);
            // The first batch fixes the matching; the rewrite comes while the same reader is still
            // in use, so the next batch has to detect it.
            reader.readBatch(0, 1, batch);
            WriteVcf(path, std::string(kHeader) + rewritten);
            const std::string message = ErrorOf([&] { reader.readBatch(1, 1, batch); });
            EXPECT_NE(message.find("cohort.bcf changed while it was read"), std::string::npos)
                << message;
        }
    }
}

}  // namespace
}  // namespace arraycnv
