// Every output of arraycnv-convert on a disk that fills up (here: a file size limit of 2 KiB):
// the run fails naming the file that could not be written, and leaves no cut file, no index
// of it and no temporary file, while the files of an earlier run stay whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::CommandResult;
using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

// Every file under dir, as paths relative to it, with its contents.
std::vector<std::pair<std::string, std::string>> Files(const TempDir& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    // Folders themselves are left out, so an empty folder left behind would not show in a
    // comparison.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        if (entry.is_regular_file())
            files.emplace_back(std::filesystem::relative(entry.path(), dir.path()).string(),
                               ReadFile(entry.path().string()));
    // The order in which a directory is walked is unspecified, so two snapshots can be compared
    // only once sorted.
    std::sort(files.begin(), files.end());
    return files;
}

// Writes one input for each kind of conversion, long enough that the output watched in each case
// grows past the limit. The inputs are written by the test process itself, where the limit does
// not apply: it is set only in the shell that runs the tool.
class ConvertFullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string results, report = "[Data]\nSNP Name\tSample ID\tB Allele Freq\tLog R Ratio\n";
        std::string vcf =
            "##fileformat=VCFv4.2\n##contig=<ID=3>\n"
            "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
            "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">\n"
            "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tA\tB\n";
        // Row 7, for example, is a call of sample S7 from rs7 to rs11, 5 markers at 7000 to 11000,
        // with length 4001. The remainder of 20 spreads the calls over samples S0 to S19. Names,
        // positions and values change from row to row, which keeps the compressed outputs above
        // the limit too.
        for (int i = 1; i <= 200; ++i) {
            const std::string n = std::to_string(i), bp = std::to_string(1000 * i);
            results += "S" + std::to_string(i % 20) + "\t3\t" + n + "\t" + std::to_string(i + 4) +
                       "\t5\t" + bp + "\t" + std::to_string(1000 * i + 4000) + "\t4001\trs" + n +
                       "\trs" + std::to_string(i + 4) + "\t1\t4." + n + "\t4." + n + "\t0.00" + n +
                       "\n";
            // Rows of P1 and P2 alternate marker by marker, so both intensity files grow together.
            for (const char* sample : {"P1", "P2"})
                report += "rs" + n + "\t" + sample + "\t0.5\t-0.0" + n + "\n";
            vcf += "3\t" + bp + "\trs" + n + "\tA\tG\t.\t.\t.\tBAF:LRR\t0.5:0.0" + n +
                   "\t0.25:-0.0" + n + "\n";
        }
        WriteFile(dir.file("calls.txt"), results);
        WriteFile(dir.file("map.pfb"), "Name\tChr\tPosition\tPFB\nrs1\t3\t1000\t0.5\n");
        WriteFile(dir.file("report.txt"), report);
        WriteFile(dir.file("cohort.vcf"), vcf);
        std::filesystem::create_directory(dir.file("out"));
    }
    TempDir dir;
};

TEST_F(ConvertFullDiskTest, OutputsThatCannotBeWrittenWholeAreNotLeftCut) {
    const struct {
        const char* command;
        const char* output;  // an earlier run's file, which must stay whole
        const char* message;
    } cases[] = {
        {"bed calls.txt -o out/calls.bed", "out/calls.bed",
         "error: Cannot write out/calls.bed: File too large\n"},
        {"rawcnv calls.txt -o out/calls.rawcnv", "out/calls.rawcnv",
         "error: Cannot write out/calls.rawcnv: File too large\n"},
        {"vcf-out -m map.pfb calls.txt -o out/calls.vcf", "out/calls.vcf",
         "error: Cannot write VCF out/calls.vcf: File too large\n"},
        {"vcf-out -m map.pfb calls.txt -o out/calls.vcf.gz", "out/calls.vcf.gz",
         "error: Cannot write VCF out/calls.vcf.gz: File too large\n"},
        {"vcf-out -m map.pfb calls.txt -o out/calls.bcf", "out/calls.bcf",
         "error: Cannot write VCF out/calls.bcf: File too large\n"},
        {"report -q -d out report.txt", "out/P1.txt",
         "error: Cannot write out/P1.txt: File too large\n"},
        {"vcf -q -d out cohort.vcf", "out/marker_map.pfb",
         "error: Cannot write marker map out/marker_map.pfb: File too large\n"},
    };
    const std::string tool = std::string(ARRAYCNV_BIN_DIR) + "/convert/arraycnv-convert ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The folder is made anew for each case, so that the earlier file of one case is not part
        // of the next one's snapshot.
        std::filesystem::remove_all(dir.file("out"));
        std::filesystem::create_directory(dir.file("out"));
        WriteFile(dir.file(c.output), "an earlier run's file\n");
        // Taken after the earlier file is in place and over the whole temporary folder, so a
        // changed input, an index or a temporary file anywhere below it shows as a difference.
        const auto before = Files(dir);
        // ulimit -f counts 512-byte blocks.
        const CommandResult r = RunCommand("ulimit -f 4; " + tool + c.command, dir.path());
        // The limit is 4 times 512, or 2048 bytes. Writing past it raises a signal that ends a
        // process by default, so status 1 together with the message below shows that the tool
        // outlived it and saw the write fail.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Files(dir), before);
    }
}

}  // namespace
}  // namespace arraycnv
