/*
 * Runs SplitFinalReport on small reports and compares the files it writes with exact expected
 * text. The reports vary in layout, line ends, delimiter and compression, while the output keeps
 * one form: a tab-separated file of Name, BAF and LRR for each sample, and a list that pairs each
 * file's path with its sample ID. Damaged or malformed reports must raise InputError with a
 * message that says what is wrong. One test loads a written file through Intensity, and another
 * pipes a report into the executable.
 */
#include "convert/final_report.h"

#include <gtest/gtest.h>
#include <htslib/bgzf.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "text_io/input_error.h"
#include "store/intensity.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kHeader =
    "[Header]\r\nGSGT Version\t2.0.4\r\nNum Samples\t2\r\nTotal Samples\t2\r\n[Data]\r\n";

// The out folder is only named here, not created, so the split has to create it before it writes.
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
    // Both cases hold the same four rows, and each sample's own rows come in the order rs1, rs2 in
    // either layout, so one set of expectations serves both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        TempDir dir;
        WriteFile(dir.file("report.txt"), kHeader + columns + c.data);
        const SplitSummary summary = SplitFinalReport(dir.file("report.txt"), OutputsIn(dir),
                                                      false);
        EXPECT_EQ(summary.samples, 2);
        // Records count data rows over both samples: 2 markers times 2 samples give 4.
        EXPECT_EQ(summary.records, 4);
        // The empty BAF of rs2 is written as NaN. Other values keep the report's own text, so the
        // 0.0 of S2 below is not shortened to 0.
        EXPECT_EQ(ReadFile(dir.file("out/S1.txt")),
                  "Name\tBAF\tLRR\nrs1\t0.01\t-0.1\nrs2\tNaN\tNaN\n");
        EXPECT_EQ(ReadFile(dir.file("out/S2.txt")),
                  "Name\tBAF\tLRR\nrs1\t0.5\t0.2\nrs2\t0.0\t-0.05\n");
        EXPECT_EQ(ReadFile(dir.file("out/list.txt")),
                  dir.file("out") + "/S1.txt\tS1\n" + dir.file("out") + "/S2.txt\tS2\n");
    }
}

// What the split writes is what the caller's reader takes in, value for value.
TEST(FinalReportTest, CommaSeparatedReportReadsBackThroughTheIntensityReader) {
    TempDir dir;
    // The section lines carry trailing commas, so [Data] must be recognised with empty fields
    // after it. The sample column comes first here, so columns have to be found by name.
    WriteFile(dir.file("report.csv"),
              "[Header],,\nContent,x.bpm,\n[Data],,\n"
              "Sample ID,SNP Name,B Allele Freq,Log R Ratio\n"
              "P-1,rs7,0.4873,-0.0312\nP-1,cnvi9,0,-1.25\nP-1,rs8,NaN,0.1\n");
    SplitFinalReport(dir.file("report.csv"), OutputsIn(dir), false);
    // The arrays checked below follow the map's order: index 0 is rs7, 1 is cnvi9 and 2 is rs8.
    // The map is read before the intensity file, whose values are placed by it.
    WriteFile(dir.file("map.pfb"), "rs7\t1\t100\t0.5\ncnvi9\t1\t200\t2\nrs8\t2\t50\t0.5\n");
    Intensity store;
    store.InitialIntensity();
    store.readMAPFile(dir.file("map.pfb"));
    ASSERT_EQ(store.readINTFileAllChr(dir.file("out/P-1.txt")), 0);
    // The expected values are float literals because 0.4873 as a double differs from the float
    // nearest to it, and an exact comparison would fail.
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
         std::string(kHeader) +
             "SNP Name\tSample ID\tB Allele Freq\tLog R Ratio\nrs1\tS\t0\t0\nrs2\tS\n",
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
            // Reached only if the split accepted the report. It records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const InputError& error) {
            // Only a part is compared, since the full message may hold the temporary folder's
            // path, which changes from run to run.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// The text ends with a complete row and its line end, so the cut-report test can append further
// rows to it directly.
constexpr const char* kTwoSampleReport =
    "[Header]\r\nNum Samples\t2\r\n[Data]\r\nSNP Name\tSample ID\tB Allele Freq\tLog R Ratio\r\n"
    "rs1\tS1\t0.01\t-0.1\r\nrs1\tS2\t0.5\t0.2\r\nrs2\tS1\t1\t0.3\r\nrs2\tS2\t0\t-0.05\r\n";

// The intensity files and sample list of kTwoSampleReport split into dir/out.
void ExpectTwoSampleSplit(const TempDir& dir) {
    EXPECT_EQ(ReadFile(dir.file("out/S1.txt")), "Name\tBAF\tLRR\nrs1\t0.01\t-0.1\nrs2\t1\t0.3\n");
    EXPECT_EQ(ReadFile(dir.file("out/S2.txt")), "Name\tBAF\tLRR\nrs1\t0.5\t0.2\nrs2\t0\t-0.05\n");
    EXPECT_EQ(ReadFile(dir.file("out/list.txt")),
              dir.file("out") + "/S1.txt\tS1\n" + dir.file("out") + "/S2.txt\tS2\n");
}

// Writes text to path in BGZF blocks, as bgzip does.
void WriteBgzipped(const std::string& path, const std::string& text) {
    BGZF* file = bgzf_open(path.c_str(), "w");
    // A failed ASSERT leaves only this helper, not the test that called it; the caller then goes
    // on with the file as it is.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(bgzf_write(file, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // Closing writes out the last buffered block and the end-of-file marker, so its result matters
    // as much as that of the write.
    EXPECT_EQ(bgzf_close(file), 0);
}

// Exports come gzipped from the vendor's software or bgzipped for indexing, and many labs
// keep them so: the split reads both as it reads the plain file.
TEST(ConvertFaults, GzippedFinalReportIsRead) {
    // The lambdas capture nothing, which lets them convert to the plain function pointer held by
    // each case.
    const struct {
        const char* form;
        void (*write)(const std::string& path);
    } cases[] = {
        {"plain", [](const std::string& path) { WriteFile(path, kTwoSampleReport); }},
        {"gzip",
         [](const std::string& path) {
             WriteFile(path + ".plain", kTwoSampleReport);
             ASSERT_EQ(std::system(("gzip -c " + path + ".plain > " + path).c_str()), 0);
         }},
        {"bgzip", [](const std::string& path) { WriteBgzipped(path, kTwoSampleReport); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        TempDir dir;
        // Even the plain text gets a name ending in .gz, so the split must tell the format from
        // the content and not from the name.
        c.write(dir.file("report.txt.gz"));
        const SplitSummary summary = SplitFinalReport(dir.file("report.txt.gz"), OutputsIn(dir),
                                                      false);
        EXPECT_EQ(summary.records, 4);
        ExpectTwoSampleSplit(dir);
    }
}

// A gzipped report cut short (a copy that stopped) is refused, not split as far as it goes.
TEST(FinalReportTest, CutGzippedReportIsRefusedAndLeavesNoFiles) {
    TempDir dir;
    std::string report = kTwoSampleReport;
    // Nearly 40000 more rows make the compressed report longer than the 20000 bytes kept below, so
    // the cut falls inside the stream. Counting starts at 3 because rs1 and rs2 are already there.
    for (int i = 3; i < 40000; ++i) report += "rs" + std::to_string(i) + "\tS1\t0.5\t0.1\r\n";
    WriteFile(dir.file("report.txt"), report);
    // The status of a pipeline is that of its last command, head, so gzip being stopped by the
    // closed pipe does not count as a failure.
    ASSERT_EQ(RunCommand("gzip -c report.txt | head -c 20000 > cut.gz", dir.path()).status, 0);
    try {
        SplitFinalReport(dir.file("cut.gz"), OutputsIn(dir), false);
        ADD_FAILURE() << "no error";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()), "Final Report " + dir.file("cut.gz") +
                                                 " could not be read: its compressed data "
                                                 "are cut or damaged");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/S1.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/list.txt")));
}

// `-` reads the report from standard input, plain or gzipped, so that it can come down a pipe.
TEST(ConvertFaults, FinalReportIsReadFromStandardInput) {
    const std::string tool = std::string(ARRAYCNV_BIN_DIR) + "/convert/arraycnv-convert";
    for (const char* pipe : {"cat report.txt", "gzip -c report.txt"}) {
        SCOPED_TRACE(pipe);
        TempDir dir;
        WriteFile(dir.file("report.txt"), kTwoSampleReport);
        const auto split = RunCommand(std::string(pipe) + " | " + tool + " report -q -d " +
                                          dir.file("out") + " -l " + dir.file("out/list.txt") +
                                          " -",
                                      dir.path());
        ASSERT_EQ(split.status, 0) << split.err;
        // The summary appears on standard error even with -q. Its 4 marker lines are 2 markers for
        // each of 2 samples.
        EXPECT_NE(split.err.find("Wrote 2 intensity files (4 marker lines)"), std::string::npos)
            << split.err;
        ExpectTwoSampleSplit(dir);
    }
}

// A file that is no text (another compression, a picture) is refused with its bytes
// escaped: raw control bytes in a message can garble the user's terminal.
TEST(ConvertFaults, BinaryReportIsQuotedWithoutBinaryBytes) {
    TempDir dir;
    // The length of 12 is needed because the text holds a zero byte; without it the string would
    // end after the eighth byte.
    WriteFile(dir.file("report.txt"), std::string("\x89PNG\x1b[2J\0\xff\xce\xbc", 12) + "\nrest\n");
    try {
        SplitFinalReport(dir.file("report.txt"), OutputsIn(dir), false);
        ADD_FAILURE() << "no error";
    } catch (const InputError& error) {
        const std::string message = error.what();
        // The bytes ce bc form a valid UTF-8 character and stay as they are, while ff cannot occur
        // in UTF-8 and is escaped like the control bytes.
        EXPECT_NE(message.find("(found \"\\x89PNG\\x1b[2J\\x00\\xff\xce\xbc\")"), std::string::npos)
            << message;
        // Where char is signed, bytes from 0x80 up are negative and fail the range test, so just
        // the two bytes named here pass. A line end in the message would fail as well.
        EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char c) {
            return (c >= 0x20 && c < 0x7f) || c == '\xce' || c == '\xbc';
        })) << message;
    }
}

}  // namespace
}  // namespace arraycnv
