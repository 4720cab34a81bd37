#include "convert/final_report.h"

#include <gtest/gtest.h>

#include <string>

#include "store/input_error.h"
#include "store/intensity.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kHeader =
    "[Header]\r\nGSGT Version\t2.0.4\r\nNum Samples\t2\r\nTotal Samples\t2\r\n[Data]\r\n";

SplitOutputs OutputsIn(const TempDir& dir) {
    return SplitOutputs{dir.file("out"), dir.file("out/list.txt"), ""};
}

// The same two samples, interleaved marker by marker and in blocks, with CRLF line ends, a
// column order that differs from the intensity file's and columns the split ignores.
TEST(FinalReportTest, InterleavedAndBlockReportsGiveTheSameFiles) {
    const std::string columns = "SNP Name\tSample ID\tGType\tLog R Ratio\tB Allele Freq\tX\r\n";
    const struct {
        const char* layout;
        std::string data;
    } cases[] = {
        {"interleaved",
         "rs1\tS1\tAA\t-0.1\t0.01\t9\r\nrs1\tS2\tAB\t0.2\t0.5\t9\r\n"
         "rs2\tS1\tBB\tNaN\t\t9\r\nrs2\tS2\tAA\t-0.05\t0.0\t9\r\n"},
        {"blocks",
         "rs1\tS1\tAA\t-0.1\t0.01\t9\r\nrs2\tS1\tBB\tNaN\t\t9\r\n"
         "rs1\tS2\tAB\t0.2\t0.5\t9\r\nrs2\tS2\tAA\t-0.05\t0.0\t9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        TempDir dir;
        WriteFile(dir.file("report.txt"), kHeader + columns + c.data);
        const SplitSummary summary = SplitFinalReport(dir.file("report.txt"), OutputsIn(dir), false);
        EXPECT_EQ(summary.samples, 2);
        EXPECT_EQ(summary.records, 4);
        EXPECT_EQ(ReadFile(dir.file("out/S1.txt")), "Name\tBAF\tLRR\nrs1\t0.01\t-0.1\nrs2\tNaN\tNaN\n");
        EXPECT_EQ(ReadFile(dir.file("out/S2.txt")), "Name\tBAF\tLRR\nrs1\t0.5\t0.2\nrs2\t0.0\t-0.05\n");
        EXPECT_EQ(ReadFile(dir.file("out/list.txt")),
                  dir.file("out") + "/S1.txt\tS1\n" + dir.file("out") + "/S2.txt\tS2\n");
    }
}

// What the split writes is what the caller's reader takes in, value for value.
TEST(FinalReportTest, CommaSeparatedReportReadsBackThroughTheIntensityReader) {
    TempDir dir;
    WriteFile(dir.file("report.csv"),
              "[Header],,\nContent,x.bpm,\n[Data],,\n"
              "Sample ID,SNP Name,B Allele Freq,Log R Ratio\n"
              "P-1,rs7,0.4873,-0.0312\nP-1,cnvi9,0,-1.25\nP-1,rs8,NaN,0.1\n");
    SplitFinalReport(dir.file("report.csv"), OutputsIn(dir), false);
    WriteFile(dir.file("map.pfb"), "rs7\t1\t100\t0.5\ncnvi9\t1\t200\t2\nrs8\t2\t50\t0.5\n");
    Intensity store;
    store.InitialIntensity();
    store.readMAPFile(dir.file("map.pfb"));
    ASSERT_EQ(store.readINTFileAllChr(dir.file("out/P-1.txt")), 0);
    EXPECT_EQ(store.BAF[0], 0.4873f);
    EXPECT_EQ(store.LRR[0], -0.0312f);
    EXPECT_EQ(store.BAF[1], 0.0f);
    EXPECT_EQ(store.LRR[1], -1.25f);
    EXPECT_EQ(store.LRR[2], -1000.0f);  // NaN is missing
}

TEST(FinalReportTest, BadReportsNameTheFileAndLine) {
    const struct {
        const char* what;
        std::string report;
        std::string message;
    } cases[] = {
        {"missing column", std::string(kHeader) + "SNP Name\tSample ID\tB Allele Freq\nrs1\tS\t0\n",
         "report.txt:6: the column header lacks \"Log R Ratio\""},
        {"short row",
         std::string(kHeader) + "SNP Name\tSample ID\tB Allele Freq\tLog R Ratio\nrs1\tS\t0\t0\nrs2\tS\n",
         "report.txt:8: expected at least 4 fields, found 2"},
        {"no data section", "[Header]\nGSGT Version\t2\n", "has no [Data] section"},
        {"ID with a space",
         std::string(kHeader) + "SNP Name\tSample ID\tB Allele Freq\tLog R Ratio\nrs1\tS 1\t0\t0\n",
         "report.txt:7: Sample ID 'S 1' contains white space"},
        {"marker name with a space",
         std::string(kHeader) + "SNP Name\tSample ID\tB Allele Freq\tLog R Ratio\nrs1\tS\t0\t0\n"
                                "rs 2\tS\t0\t0\n",
         "report.txt:8: Marker name 'rs 2' contains white space"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir.file("report.txt"), c.report);
        try {
            SplitFinalReport(dir.file("report.txt"), OutputsIn(dir), false);
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace arraycnv
