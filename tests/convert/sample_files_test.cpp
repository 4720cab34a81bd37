#include "convert/sample_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

// Interleaved samples with a small budget: each file is written in many appends, which must
// keep every line once, in order, behind one header.
TEST(SampleFilesTest, ManyFlushesKeepEveryLineInOrder) {
    TempDir dir;
    SampleFiles files(dir.file("out"), 1);
    const int a = files.add("A"), b = files.add("B");
    std::string expectedA = "Name\tBAF\tLRR\n", expectedB = expectedA;
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "rs" + std::to_string(i);
        files.append(a, name, "0.5", std::to_string(i));
        files.append(b, name, "0.25", "-" + std::to_string(i));
        expectedA += name + "\t0.5\t" + std::to_string(i) + "\n";
        expectedB += name + "\t0.25\t-" + std::to_string(i) + "\n";
    }
    files.finish(dir.file("list"));
    EXPECT_EQ(ReadFile(files.path(a)), expectedA);
    EXPECT_EQ(ReadFile(files.path(b)), expectedB);
}

TEST(SampleFilesTest, SampleWithoutLinesStillGetsItsHeader) {
    TempDir dir;
    SampleFiles files(dir.file("out"));
    files.add("lonely");
    files.finish(dir.file("list"));
    EXPECT_EQ(ReadFile(dir.file("out/lonely.txt")), "Name\tBAF\tLRR\n");
}

TEST(SampleFilesTest, RefusesIdsTheSampleListOrFolderCannotHold) {
    TempDir dir;
    SampleFiles files(dir.file("out"));
    files.add("plate/A1");
    EXPECT_EQ(files.path(0), dir.file("out") + "/plate_A1.txt");
    EXPECT_THROW(files.add("plate_A1"), InputError);  // same file name
    EXPECT_THROW(files.add("plate/A1"), InputError);  // twice
    EXPECT_THROW(files.add("two words"), InputError);
    EXPECT_THROW(files.add(""), InputError);
    EXPECT_EQ(files.add(".."), 1);
    EXPECT_EQ(files.path(1), dir.file("out") + "/_...txt");
    EXPECT_THROW(SampleFiles(dir.file("my run")), InputError);
}

// The intensity file is read three tokens at a time: a field with a space would shift every
// later record, so it is refused rather than written.
TEST(SampleFilesTest, RefusesFieldsWithWhiteSpace) {
    TempDir dir;
    SampleFiles files(dir.file("out"));
    const int sample = files.add("S");
    EXPECT_THROW(files.append(sample, "rs 1", "0.5", "0"), InputError);
    EXPECT_THROW(files.append(sample, "rs1", "0.5 1", "0"), InputError);
    EXPECT_THROW(files.append(sample, "rs1", "0.5", "0\t1"), InputError);
    files.append(sample, "rs2", "0.5", "0");
    files.finish(dir.file("list"));
    EXPECT_EQ(ReadFile(files.path(sample)), "Name\tBAF\tLRR\nrs2\t0.5\t0\n");
}

// A sample whose file would be the split's sample list or marker map (its ID "sample_list",
// or the name the list or map was given) is refused before anything is written, and the list
// and map of an earlier split stay as they were.
TEST(ConvertFaults, SampleNamedAsTheSampleListKeepsTheList) {
    const std::string tool = std::string(ARRAYCNV_BIN_DIR) + "/convert/arraycnv-convert";
    const struct {
        const char* sample;
        const char* command;  // run in the test folder on input.txt, split into out/
        const char* kept;     // the earlier file that must stay
        const char* message;
    } cases[] = {
        {"sample_list", "report -q -d out input.txt", "out/sample_list.txt",
         "input.txt:3: Sample ID 'sample_list' would be written to out/sample_list.txt, the "
         "split's sample list: name the sample list elsewhere with --list"},
        {"calls", "report -q -d out -l ./out/../out/calls.txt input.txt", "out/calls.txt",
         "Sample ID 'calls' would be written to out/calls.txt, the split's sample list"},
        {"sample_list", "vcf -q -d out input.txt", "out/sample_list.txt",
         "VCF file input.txt: Sample ID 'sample_list' would be written to out/sample_list.txt, "
         "the split's sample list"},
        {"map", "vcf -q -d out -m out/map.txt input.txt", "out/map.txt",
         "Sample ID 'map' would be written to out/map.txt, the split's marker map: name the "
         "marker map elsewhere with --map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TempDir dir;
        const std::string sample = c.sample;
        WriteFile(
            dir.file("input.txt"),
            std::string(c.command).starts_with("report")
                ? "SNP Name\tSample ID\tB Allele Freq\tLog R Ratio\nrs1\tS1\t0.5\t0.1\nrs1\t" +
                      sample + "\t0.5\t0.2\n"
                : "##fileformat=VCFv4.2\n##contig=<ID=1>\n"
                  "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"BAF\">\n"
                  "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"LRR\">\n"
                  "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS1\t" +
                      sample + "\n1\t100\trs1\tA\tG\t.\t.\t.\tBAF:LRR\t0.5:0.1\t0.5:0.2\n");
        std::filesystem::create_directory(dir.file("out"));
        WriteFile(dir.file(c.kept), "earlier\n");
        const auto split = RunCommand(tool + " " + c.command, dir.path());
        EXPECT_EQ(split.status, 1);
        EXPECT_NE(split.err.find(c.message), std::string::npos) << split.err;
        EXPECT_EQ(ReadFile(dir.file(c.kept)), "earlier\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("out/S1.txt")));
    }
}

}  // namespace
}  // namespace arraycnv
