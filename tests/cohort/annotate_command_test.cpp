/*
 * Feeds small gene files in GTF, GFF3 and BED form to the gene table reader and checks what a
 * call's interval is annotated with: gene names, the share of each covered, and the number of
 * exons met. Faulty files must be refused with a message naming the file. The last test runs the
 * whole tool and checks the added columns.
 */
#include "cohort/annotate_command.h"

#include <gtest/gtest.h>

#include "cohort_test_calls.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// Gene A at 1,001-2,000 with two exons (one listed by two transcripts), gene B at
// 5,001-6,000, on chr1; a gene on chrM, which no call can meet.
const char* kGtf =
    "#!genome-build test\n"
    "chr1\tsrc\tgene\t1001\t2000\t.\t+\t.\tgene_id \"G1\"; gene_name \"A\";\n"
    "chr1\tsrc\ttranscript\t1001\t2000\t.\t+\t.\tgene_id \"G1\"; transcript_id \"T1\";\n"
    "chr1\tsrc\texon\t1001\t1100\t.\t+\t.\tgene_id \"G1\"; transcript_id \"T1\";\n"
    "chr1\tsrc\texon\t1001\t1100\t.\t+\t.\tgene_id \"G1\"; transcript_id \"T2\";\n"
    "chr1\tsrc\texon\t1901\t2000\t.\t+\t.\tgene_id \"G1\"; transcript_id \"T1\";\n"
    "chr1\tsrc\tgene\t5001\t6000\t.\t-\t.\tgene_id \"G2\";\n"
    "chrM\tsrc\tgene\t1\t100\t.\t+\t.\tgene_id \"MT\";\n";

TEST(Annotate, NamesGenesWithTheShareCoveredAndCountsDistinctExons) {
    testing::TempFile gtf("genes.gtf");
    const GeneTable table = ReadGeneTable(gtf.write(kGtf));
    // Calls are 0-based with an exclusive end, GTF rows 1-based with both ends included, so gene A
    // spans 1000 to 2000. The call 1500-7000 covers 500 of its 1,000 bases and one exon, and all
    // of G2, which has no gene_name and goes by its id. The call 0-1001 covers one base, 0.001.
    const struct {
        long long begin, end;
        const char* genes;
        const char* shares;
        const char* exons;
    } cases[] = {
        {1500, 7000, "A,G2", "0.500,1.000", "1"},
        {0, 1001, "A", "0.001", "1"},
        {1000, 1100, "A", "0.100", "1"},
        {2000, 5000, ".", ".", "0"},  // between the genes, ends exclusive
    };
    for (const auto& c : cases) {
        const Annotation a = Annotate(table, 1, c.begin, c.end);
        EXPECT_EQ(a.genes, c.genes) << c.begin;
        EXPECT_EQ(a.shares, c.shares) << c.begin;
        EXPECT_EQ(a.exons, c.exons) << c.begin;
    }
    testing::TempFile gff("genes.gff3");
    const GeneTable named = ReadGeneTable(
        gff.write("##gff-version 3\n1\tsrc\tgene\t11\t20\t.\t+\t.\tID=gene:7;Name=SEVEN\n"));
    // The gene's Name is taken rather than its ID.
    EXPECT_EQ(Annotate(named, 1, 0, 15).genes, "SEVEN");
}

TEST(Annotate, ShareOfARegionOfSeveralBedRowsIsOverAllItsRows) {
    testing::TempFile bed("regions.bed");
    const GeneTable table = ReadGeneTable(
        bed.write("1\t0\t100\tR\n1\t200\t300\tR\n1\t50\t250\tS\n"));
    // R has 200 bases in two rows and the call covers the first row, 100 / 200. S has 50 of its
    // 200 bases covered. A BED file lists no exons, hence the dot.
    const Annotation a = Annotate(table, 1, 0, 100);
    EXPECT_EQ(a.genes, "R,S");
    EXPECT_EQ(a.shares, "0.500,0.250");
    EXPECT_EQ(a.exons, ".");
}

TEST(Annotate, RefusesTablesThatCannotBeRead) {
    // The rows 0-100 and 99-200 of R share base 99; the row of S between them does not hide that.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"t.gtf", "chr1\tsrc\texon\t1\t10\t.\t+\t.\tgene_id \"G\";\n",
         "t.gtf has no gene rows (feature \"gene\" in column 3)"},
        {"t.gtf", "chr1\tsrc\tgene\t10\t1\t.\t+\t.\tgene_id \"G\";\n",
         "t.gtf:1: expected start and end, 1 <= start <= end"},
        {"t.bed", "chr2\t0\t100\tR\nchr2\t500\t600\tS\nchr2\t99\t200\tR\n",
         "t.bed: rows 1 and 3 of R overlap"},
        {"t.bed", "chr2\t0\t100\n",
         "t.bed:1: expected chromosome, start, end, name, found 3 columns"},
    };
    for (const auto& c : cases) {
        testing::TempFile file(c.name);
        try {
            ReadGeneTable(file.write(c.text));
            ADD_FAILURE() << c.text;
        } catch (const InputError& e) {
            // Only a part is searched for, so a directory before the file name does not matter.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(AnnotateTool, AddsColumnsToEachLineAndToATablesHeader) {
    testing::TempDir dir;
    testing::WriteFile(dir.file("genes.gtf"), kGtf);
    testing::WriteFile(dir.file("calls.tsv"),
                       testing::kCallsTableHeader + testing::TableLine("s", "1", 1, 3, 1));
    testing::WriteFile(dir.file("calls.txt"), testing::ResultsLine("s", "1", 1, 3, 1));
    const auto table = testing::RunCohort("annotate --genes genes.gtf calls.tsv", dir.path());
    ASSERT_EQ(table.status, 0) << table.err;
    std::string header = testing::kCallsTableHeader;
    // Position size() - 1 is just before the line's newline, so the new columns end up last.
    header.insert(header.size() - 1, "\tgenes\tgene_share\texons");
    std::string row = testing::TableLine("s", "1", 1, 3, 1);
    // The call covers the whole of gene A and both its distinct exons.
    row.insert(row.size() - 1, "\tA\t1.000\t2");
    EXPECT_EQ(table.out, header + row);
    const auto results = testing::RunCohort("annotate --genes genes.gtf calls.txt", dir.path());
    EXPECT_EQ(testing::TabFields(results.out).size(), 17u) << results.out;
    EXPECT_EQ(testing::RunCohort("annotate calls.txt", dir.path()).status, 1);  // no --genes
}

}  // namespace
}  // namespace arraycnv
