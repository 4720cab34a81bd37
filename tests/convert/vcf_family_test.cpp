/*
 * Follows family classes from a family table into a calls VCF: ReadFamilyClasses reads the table,
 * and WriteCallsVcf puts each class into the FORMAT/FAMILY value of the sample whose call it
 * describes. One test uses a table typed by hand, another builds it with the family writers, which
 * holds reader and writer to one format. The last test feeds malformed tables and checks the
 * position and reason in the error text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert/vcf_output.h"
#include "family/family_table.h"
#include "formats/family_classes.h"
#include "text_io/input_error.h"
#include "formats/results_file.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::TempFile;
using testing::WriteFile;

// The family table's columns that matter, between others, and its summary block.
constexpr const char* kTable =
    "child\tfather\tchr\tfirst_index\tlast_index\ttype\tclass\n"
    "kid\tdad\t3\t10\t14\t1\tde-novo\n"
    "kid\tdad\t1\t2\t30\t3\tinherited-father\n"
    "#summary\tchild\n#trio\tkid\n";

// A table row agrees with its call in child, chromosome, marker indexes and type: kid, 3, 10, 14,
// 1 is the first results row. The father's call has the same range and type, so only the sample ID
// keeps the class off his column.
TEST(VcfFamily, EachSamplesClassGoesIntoFormatFamily) {
    const TempDir dir;
    WriteFile(dir.file("results.txt"),
              "kid\t3\t10\t14\t5\t1000\t5000\t4001\trs10\trs14\t1\t4.13\t4.13\t0.0012\n"
              "dad\t3\t10\t14\t5\t1000\t5000\t4001\trs10\trs14\t1\t6\t6\t0.0001\n"
              "kid\t1\t2\t30\t29\t200\t90000\t89801\trs2\trs30\t3\t3.1\t6.02\t2e-05\n");
    WriteFile(dir.file("family.tsv"), kTable);
    const std::vector<FamilyClass> family = ReadFamilyClasses(dir.file("family.tsv"));
    // The two lines starting with # at the end of kTable must not count as rows.
    ASSERT_EQ(family.size(), 2u);
    EXPECT_EQ(family[1].callClass, "inherited-father");
    // The settings hold a pointer to family, so the vector must outlive this call.
    WriteCallsVcf(ReadResultsFile(dir.file("results.txt")), {1, 3}, "", dir.file("calls.vcf"),
                  CohortVcfSettings{nullptr, -1.0, &family});
    const std::string vcf = ReadFile(dir.file("calls.vcf"));
    EXPECT_NE(vcf.find("##FORMAT=<ID=FAMILY,Number=1,Type=String"), std::string::npos);
    EXPECT_NE(vcf.find("\tGT:CN:LRRS:SCORE:PV:FAMILY\t0/1:3:3.1:6.02:2e-05:inherited-father\t"
                       "./.:.:.:.:.:.\n"),
              std::string::npos)
        << vcf;
    // The father's own call has no class: he is nobody's child here.
    EXPECT_NE(vcf.find(":de-novo\t0/1:1:6:6:0.0001:.\n"), std::string::npos) << vcf;

    // Without family settings the key is absent from the header as well as from the records.
    WriteCallsVcf(ReadResultsFile(dir.file("results.txt")), {1, 3}, "", dir.file("plain.vcf"));
    EXPECT_EQ(ReadFile(dir.file("plain.vcf")).find("FAMILY"), std::string::npos);
}

TEST(VcfOutputFaults, ChildIdStartingWithHashKeepsItsClasses) {
    const TempDir dir;
    WriteFile(dir.file("results.txt"),
              "#kid\t3\t10\t14\t5\t1000\t5000\t4001\trs10\trs14\t1\t4.13\t4.13\t0.0012\n");
    const std::vector<ResultRow> calls = ReadResultsFile(dir.file("results.txt"));
    // The table as arraycnv-family writes it: header, the child's row, the summary block.
    ClassifiedCall row;
    // The row points into calls, which must therefore stay alive and unresized until the table is
    // written.
    row.call = &calls[0];
    row.father = "dad";
    row.mother = "mum";
    row.classification.callClass = CallClass::kDeNovo;
    row.classification.reason = "neither parent";
    std::ostringstream table;
    WriteTableHeader(table);
    WriteTableRow(table, row);
    // The summary lines get the prefix #, so a leading # alone cannot tell them from the row of
    // child #kid.
    WriteSummary(table, {TrioSummary{"#kid", "dad", "mum", {}}}, "#");
    WriteFile(dir.file("family.tsv"), table.str());

    const std::vector<FamilyClass> family = ReadFamilyClasses(dir.file("family.tsv"));
    // Zero rows would mean the child was skipped as a comment, more than one that summary lines
    // were taken for calls.
    ASSERT_EQ(family.size(), 1u) << table.str();
    EXPECT_EQ(family[0].sample, "#kid");
    WriteCallsVcf(calls, {3}, "", dir.file("calls.vcf"), CohortVcfSettings{nullptr, -1.0, &family});
    EXPECT_NE(ReadFile(dir.file("calls.vcf")).find("\t0/1:1:4.13:4.13:0.0012:de-novo\n"),
              std::string::npos);
}

TEST(VcfFamily, BadFamilyTablesNameFileAndLine) {
    const TempFile table("family.tsv");
    const std::pair<std::string, std::string> cases[] = {
        {"child\tchr\tfirst_index\tlast_index\ttype\n", ":1: no column 'class'"},
        {"child\tchr\tfirst_index\tlast_index\ttype\tclass\nkid\t3\t10\t14\t1\n",
         ":2: expected 6 tab-separated fields as in the header, found 5"},
        {"child\tchr\tfirst_index\tlast_index\ttype\tclass\n#x\nkid\t3\tten\t14\t1\tde-novo\n",
         ":3: column 'first_index': expected an integer, got 'ten'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadFamilyClasses(table.write(text));
            ADD_FAILURE() << message;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(table.path() + message), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace arraycnv
