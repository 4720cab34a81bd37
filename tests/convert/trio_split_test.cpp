// The real trio, repackaged as a vendor Final Report and as a VCF, split back into intensity
// files: the caller must read exactly the signals it reads from the original exports.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "convert/final_report.h"
#include "convert/vcf_input.h"
#include "store/intensity.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TabFields;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kTrio[] = {"father", "mother", "offspring"};

// One marker line of an export: Name, Chr, Position, then LRR and BAF as written.
struct ExportLine {
    std::string name, chr, position, lrr, baf;
};

// The trio files hold Name Chr Position <id>.GType <id>.Log R Ratio <id>.B Allele Freq.
std::vector<ExportLine> ReadExport(const std::string& path) {
    const std::string text = ReadFile(path);
    std::vector<ExportLine> lines;
    std::size_t start = text.find('\n') + 1;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const auto f = TabFields(std::string_view(text).substr(start, end - start));
        if (f.size() == 6) lines.push_back(ExportLine{f[0], f[1], f[2], f[4], f[5]});
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

struct Signals {
    std::vector<float> lrr, baf;
};

class TrioSplitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ARRAYCNV_SKIP_WITHOUT_TRIO_DATA();
        store_.InitialIntensity();
        ::testing::internal::CaptureStderr();
        store_.readMAPFile(ARRAYCNV_SHARED_DATA "/trio/example.pfb");
        ::testing::internal::GetCapturedStderr();
        for (const char* id : kTrio) {
            const std::string path = std::string(ARRAYCNV_SHARED_DATA "/trio/") + id + ".txt";
            exports_.push_back(ReadExport(path));
            original_.push_back(Read(path));
        }
        ASSERT_EQ(exports_[0].size(), exports_[2].size());
    }

    Signals Read(const std::string& path) {
        EXPECT_EQ(store_.readINTFileAllChr(path), 0) << path;
        return Signals{std::vector<float>(store_.LRR.begin(), store_.LRR.end()),
                       std::vector<float>(store_.BAF.begin(), store_.BAF.end())};
    }

    // Each split file reads back to the signals of the export it came from.
    void ExpectSameSignals(const SplitOutputs& outputs) {
        const std::string list = ReadFile(outputs.listPath);
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(kTrio[s]);
            const std::string path = outputs.dir + "/" + kTrio[s] + ".txt";
            EXPECT_NE(list.find(path + "\t" + kTrio[s] + "\n"), std::string::npos) << list;
            const Signals split = Read(path);
            EXPECT_EQ(split.lrr, original_[s].lrr);
            EXPECT_EQ(split.baf, original_[s].baf);
        }
    }

    Intensity store_;
    std::vector<std::vector<ExportLine>> exports_;
    std::vector<Signals> original_;
    TempDir dir_;
};

TEST_F(TrioSplitTest, InterleavedFinalReportSplitsIntoTheSameSignals) {
    std::string report =
        "[Header]\r\nGSGT Version\t2.0.4\r\nNum Samples\t3\r\n[Data]\r\n"
        "SNP Name\tSample ID\tChr\tPosition\tLog R Ratio\tB Allele Freq\r\n";
    for (std::size_t m = 0; m < exports_[0].size(); ++m)
        for (int s = 0; s < 3; ++s) {
            const ExportLine& line = exports_[s][m];
            report += line.name + '\t' + kTrio[s] + '\t' + line.chr + '\t' + line.position + '\t' +
                      line.lrr + '\t' + line.baf + "\r\n";
        }
    WriteFile(dir_.file("report.txt"), report);
    const SplitOutputs outputs{dir_.file("split"), dir_.file("split/list.txt"), ""};
    const SplitSummary summary = SplitFinalReport(dir_.file("report.txt"), outputs, false);
    EXPECT_EQ(summary.samples, 3);
    EXPECT_EQ(summary.records, static_cast<std::int64_t>(3 * exports_[0].size()));
    ExpectSameSignals(outputs);
}

// Through a VCF the signals pass through single precision, as they do in the caller.
TEST_F(TrioSplitTest, VcfSplitsIntoTheSameSignalsAndMapsEveryMarker) {
    std::string vcf =
        "##fileformat=VCFv4.2\n##contig=<ID=3>\n##contig=<ID=11>\n##contig=<ID=20>\n"
        "##contig=<ID=X>\n"
        "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
        "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">\n"
        "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tfather\tmother\toffspring\n";
    const auto value = [](const std::string& text) {
        return text == "NaN" ? std::string(".") : text;
    };
    for (std::size_t m = 0; m < exports_[0].size(); ++m) {
        const ExportLine& line = exports_[0][m];
        vcf += line.chr + '\t' + line.position + '\t' + line.name + "\tA\tG\t.\t.\t.\tBAF:LRR";
        for (int s = 0; s < 3; ++s)
            vcf += '\t' + value(exports_[s][m].baf) + ':' + value(exports_[s][m].lrr);
        vcf += '\n';
    }
    WriteFile(dir_.file("trio.vcf"), vcf);
    const SplitOutputs outputs{dir_.file("split"), dir_.file("split/list.txt"),
                               dir_.file("split/map.pfb")};
    ::testing::internal::CaptureStderr();  // the note that the VCF has no FORMAT/GT
    SplitVcf(dir_.file("trio.vcf"), outputs, false);
    ::testing::internal::GetCapturedStderr();
    ExpectSameSignals(outputs);

    // The written map holds every autosomal marker of the export, at the export's position.
    Intensity written;
    written.InitialIntensity();
    ::testing::internal::CaptureStderr();
    written.readMAPFile(outputs.mapPath);
    ::testing::internal::GetCapturedStderr();
    int autosomal = 0;
    for (const ExportLine& line : exports_[0]) autosomal += line.chr != "X";
    EXPECT_EQ(written.chrStart[23], autosomal);
    ASSERT_EQ(written.chrOfMarker("rs13072188"), 3);  // 3:38411 in the export
    EXPECT_EQ(written.markerPosition[3][written.indexOfMarker("rs13072188")], 38411);
}

}  // namespace
}  // namespace arraycnv
