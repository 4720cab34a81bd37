/*
 * Splits one small VCF into per-sample intensity files, a sample list and a marker map, then reads
 * the results back with the Intensity store that the caller uses. The same records go in as plain
 * text, bgzipped text and BCF, and the outputs have to be identical. Further tests cover refused
 * inputs and the number formatting on which exact read-back depends.
 */
#include "convert/vcf_input.h"

#include <gtest/gtest.h>
#include <htslib/bgzf.h>
#include <htslib/vcf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "convert/number_format.h"
#include "text_io/input_error.h"
#include "store/intensity.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Each record exercises a different rule for PFB or for missing values, so a change here also
// changes the expected map and sample files below.
constexpr const char* kVcf =
    "##fileformat=VCFv4.2\n"
    "##contig=<ID=chr3>\n"
    "##contig=<ID=chrX>\n"
    "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
    "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
    "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">\n"
    "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\tB\tC\n"
    // BAF follows ALT: PFB is the ALT frequency, 3 of 6.
    "chr3\t100\trs1\tA\tG\t.\t.\t.\tGT:BAF:LRR\t0/0:0.0123:0.123456789\t0/1:0.5:-3.5e-05\t"
    "1/1:0.99:1e-07\n"
    // BAF follows REF here: PFB is the REF frequency, 3 of 4 called alleles.
    "chr3\t200\trs2\tC\tT\t.\t.\t.\tGT:BAF:LRR\t0/0:0.98:0.25\t0/1:0.51:-0.25\t./.:.:.\n"
    // No ID, no calls: named CHROM:POS, frequency unknown.
    "chr3\t300\t.\tC\tT\t.\t.\t.\tGT:BAF:LRR\t./.:0.5:0\t./.:0.5:0\t./.:0.5:0\n"
    // Copy-number probes carry no B allele: PFB 2, and a missing BAF becomes 0.
    "chr3\t400\tcnvi1\tA\tG\t.\t.\t.\tBAF:LRR\t.:-0.5\t.:-0.625\t0:-0.75\n"
    // A haploid call counts one allele.
    "chrX\t500\trs5\tA\tG\t.\t.\t.\tGT:BAF:LRR\t1:1:0\t0/1:0.5:0\t0/0:0:0\n";

// Writes kVcf as path: plain text, bgzipped text ("gz") or BCF ("bcf").
void WriteVcf(const std::string& path, const std::string& kind) {
    // The ASSERT macros return from the enclosing function, which is why this helper returns void.
    if (kind == "gz") {
        BGZF* out = bgzf_open(path.c_str(), "w");
        ASSERT_NE(out, nullptr);
        const std::string text = kVcf;
        ASSERT_EQ(bgzf_write(out, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        // Closing flushes the last compressed block, so the file is complete only after this
        // succeeds.
        ASSERT_EQ(bgzf_close(out), 0);
        return;
    }
    // For BCF the text goes to a side file, path plus .vcf, which htslib then reads and re-encodes
    // as path. For plain text this write is the whole job.
    WriteFile(path + (kind == "bcf" ? ".vcf" : ""), kVcf);
    if (kind != "bcf") return;
    htsFile* in = hts_open((path + ".vcf").c_str(), "r");
    ASSERT_NE(in, nullptr);
    bcf_hdr_t* header = bcf_hdr_read(in);
    htsFile* out = hts_open(path.c_str(), "wb");
    // The header has to precede the records, because BCF records refer to contigs and FORMAT keys
    // by their index in it.
    ASSERT_EQ(bcf_hdr_write(out, header), 0);
    bcf1_t* record = bcf_init();
    while (bcf_read(in, header, record) == 0) ASSERT_EQ(bcf_write(out, header, record), 0);
    bcf_destroy(record);
    bcf_hdr_destroy(header);
    // The output must be closed before the test opens it, since buffered records reach the file
    // only then.
    hts_close(out);
    hts_close(in);
}

TEST(VcfInputTest, PlainBgzippedAndBcfInputsGiveTheSameFilesAndValues) {
    const struct {
        const char* name;
        const char* kind;
    } formats[] = {{"in.vcf", "text"}, {"in.vcf.gz", "gz"}, {"in.bcf", "bcf"}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        TempDir dir;
        WriteVcf(dir.file(format.name), format.kind);
        const SplitOutputs outputs{dir.file("out"), dir.file("list"), dir.file("map.pfb")};
        const SplitSummary summary = SplitVcf(dir.file(format.name), outputs, false);
        EXPECT_EQ(summary.samples, 3);
        // Records are counted per marker and sample: 5 markers times 3 samples, including those
        // with missing signals.
        EXPECT_EQ(summary.records, 15);

        // For rs5 the calls 1, 0/1 and 0/0 hold 1 + 2 + 2 = 5 alleles, 2 of them ALT, which gives
        // 0.4.
        EXPECT_EQ(ReadFile(dir.file("map.pfb")),
                  "Name\tChr\tPosition\tPFB\n"
                  "rs1\t3\t100\t0.5\n"
                  "rs2\t3\t200\t0.75\n"
                  "chr3:300\t3\t300\t-1\n"
                  "cnvi1\t3\t400\t2\n"
                  "rs5\tX\t500\t0.4\n");
        EXPECT_EQ(ReadFile(dir.file("list")), dir.file("out") + "/A.txt\tA\n" + dir.file("out") +
                                                  "/B.txt\tB\n" + dir.file("out") + "/C.txt\tC\n");
        // Sample C has neither signal at rs2, so both become NaN, while its cnvi1 has a real BAF
        // of 0.
        EXPECT_EQ(ReadFile(dir.file("out/C.txt")),
                  "Name\tBAF\tLRR\nrs1\t0.99\t1e-07\nrs2\tNaN\tNaN\nchr3:300\t0.5\t0\n"
                  "cnvi1\t0\t-0.75\nrs5\t0\t0\n");
        EXPECT_NE(ReadFile(dir.file("out/A.txt")).find("\ncnvi1\t0\t-0.5\n"), std::string::npos);

        // The caller reads back exactly the floats the file holds.
        Intensity store;
        store.InitialIntensity();
        // The map is loaded first because its markers set the slots that the signals are read
        // into. The marker chr3:300, with PFB -1, takes no slot, so index 2 is cnvi1.
        store.readMAPFile(dir.file("map.pfb"));
        ASSERT_EQ(store.readINTFileAllChr(dir.file("out/A.txt")), 0);
        EXPECT_EQ(store.BAF[0], std::strtof("0.0123", nullptr));
        EXPECT_EQ(store.LRR[0], std::strtof("0.123456789", nullptr));
        EXPECT_EQ(store.LRR[2], -0.5f);  // cnvi1, kept though its BAF is missing
        // Reading the next sample replaces the signals of the previous one: slot 0 is still rs1,
        // now with B's value.
        ASSERT_EQ(store.readINTFileAllChr(dir.file("out/B.txt")), 0);
        EXPECT_EQ(store.LRR[0], std::strtof("-3.5e-05", nullptr));
    }
}

TEST(VcfInputTest, RefusesFilesWithoutTheSignalFields) {
    TempDir dir;
    WriteFile(dir.file("in.vcf"),
              "##fileformat=VCFv4.2\n##contig=<ID=1>\n"
              "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
              "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\n"
              "1\t1\trs1\tA\tG\t.\t.\t.\tBAF\t0.5\n");
    const SplitOutputs outputs{dir.file("out"), dir.file("list"), dir.file("map")};
    try {
        SplitVcf(dir.file("in.vcf"), outputs, false);
        ADD_FAILURE() << "no error";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("declares no FORMAT/LRR"), std::string::npos)
            << error.what();
    }
    // A file that cannot be opened is reported with the same exception type as one with unusable
    // content.
    EXPECT_THROW(SplitVcf(dir.file("absent.vcf"), outputs, false), InputError);
}

// The intensity reader parses in double, then rounds to float: every written signal must
// survive that road unchanged.
TEST(VcfInputTest, SignalTextReadsBackToTheSameFloat) {
    // The fixed seed makes a failing value reproducible.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    std::string text;
    while (checked < 200000) {
        // Drawing bit patterns rather than numbers reaches every sign and exponent, including
        // subnormal values that a uniform range of reals would hardly ever hit.
        const std::uint32_t pattern = bits(random);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        // Infinities and NaNs are redrawn without being counted, so the loop checks 200000 finite
        // values.
        if (!std::isfinite(value)) continue;
        // AppendSignalText adds to the string, so the previous number has to be cleared first.
        text.clear();
        AppendSignalText(text, value);
        ASSERT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), value) << text;
        ++checked;
    }
    // NaN never equals itself, so it is checked by its text instead of by reading it back.
    text.clear();
    AppendSignalText(text, NAN);
    EXPECT_EQ(text, "NaN");
}

}  // namespace
}  // namespace arraycnv
