/*
 * Checks that the BED, the genome file written beside it and the VCF of the same calls agree on
 * chromosome order, so that bedtools can sweep through them with -sorted. The main test makes the
 * VCF once, then the BED with and without the marker map, and intersects the BED with the VCF or
 * with itself. It is skipped where bedtools is not installed. A smaller test pins how the genome
 * file's name follows from the BED's.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/genome_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempDir;
using testing::WriteFile;

const std::string kTool = std::string(ARRAYCNV_BIN_DIR) + "/convert/arraycnv-convert";

// Calls on chromosomes 1, 2 and 10, which byte order puts 1, 10, 2 and the VCF's contigs
// 1, 2, 10; the map's chromosome 1 goes on past its calls, and chromosome 10's last call ends
// beyond the map's last marker there.
void WriteMapAndCalls(const TempDir& dir) {
    std::filesystem::create_directory(dir.file("ref"));
    WriteFile(dir.file("ref/map.pfb"),
              "Name\tChr\tPosition\tPFB\nrs1\t1\t100\t0.5\nrs2\t1\t200\t0.5\nrs3\t1\t900\t0.5\n"
              "rs9\t1\t5000\t0.5\nrs4\t2\t100\t0.5\nrs5\t2\t300\t0.5\nrs6\t2\t500\t0.5\n"
              "rs7\t10\t100\t0.5\nrs8\t10\t200\t0.5\n");
    // The calls come in the order 10, 2, 1, 2, so the sorted order has to come from the program.
    WriteFile(dir.file("results.txt"),
              "S1\t10\t1\t2\t2\t100\t250\t151\trs7\trs8\t1\t5\t5\t0.002\n"
              "S1\t2\t1\t3\t3\t100\t500\t401\trs4\trs6\t3\t5\t5\t0.002\n"
              "S2\t1\t1\t3\t3\t100\t900\t801\trs1\trs3\t1\t5\t5\t0.002\n"
              "S2\t2\t2\t3\t2\t300\t500\t201\trs5\trs6\t1\t5\t5\t0.002\n");
}

TEST(ConvertFaults, BedSortsAsTheVcfForBedtoolsSorted) {
    if (RunCommand("command -v bedtools", ".").status != 0)
        GTEST_SKIP() << "bedtools not installed";
    TempDir dir;
    WriteMapAndCalls(dir);
    const auto vcf = RunCommand(kTool + " vcf-out -m ref/map.pfb results.txt -o calls.vcf",
                                dir.path());
    ASSERT_EQ(vcf.status, 0) << vcf.err;
    struct Case {
        const char* bed;    // the bed command's options
        const char* other;  // the file intersected with calls.bed
        const char* genome;
    };
    // With the map, chr1 ends at its last marker, 5000; without it, at the last call's end, 900.
    // chr10 is 250 both times, since its call ends beyond the last marker at 200.
    const Case cases[] = {
        {"-m ref/map.pfb", "calls.vcf", "chr1\t5000\nchr2\t500\nchr10\t250\n"},
        {"-m ref/map.pfb", "calls.bed", "chr1\t5000\nchr2\t500\nchr10\t250\n"},
        {"", "calls.vcf", "chr1\t900\nchr2\t500\nchr10\t250\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bed) + " against " + c.other);
        const auto bed = RunCommand(kTool + " bed " + c.bed + " results.txt -o calls.bed",
                                    dir.path());
        ASSERT_EQ(bed.status, 0) << bed.err;
        EXPECT_EQ(ReadFile(dir.file("calls.genome")), c.genome);
        // The genome file tells bedtools the chromosome order. -u prints each BED interval once
        // even if it overlaps several, as the two calls on chromosome 2 do.
        const auto joined = RunCommand(
            std::string("bedtools intersect -sorted -u -g calls.genome -a calls.bed -b ") +
                c.other + " | cut -f1,2,4",
            dir.path());
        ASSERT_EQ(joined.status, 0) << joined.err;
        EXPECT_EQ(joined.out, "chr1\t99\tS2\nchr2\t99\tS1\nchr2\t299\tS2\nchr10\t99\tS1\n");
        // bedtools complains of order and naming on standard error, so that has to be empty too.
        EXPECT_EQ(joined.err, "");
    }
}

TEST(GenomeFile, PathReplacesTheBedEnding) {
    // Only a final .bed is replaced; a name with another ending keeps it and has .genome appended.
    EXPECT_EQ(GenomePathOf("out/calls.bed"), "out/calls.genome");
    EXPECT_EQ(GenomePathOf("calls.txt"), "calls.txt.genome");
}

}  // namespace
}  // namespace arraycnv
