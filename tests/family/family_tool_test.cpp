/*
 * Runs the family tool on a made-up trio and compares its exit status, messages and table with
 * what was planted. SetUp writes a tiny reference, three signal files, a sample list and a results
 * file into a folder of its own for each test. A test may then replace or extend these files
 * before Run writes the pedigree and starts the tool. Classes cuts the resulting table down to the
 * few columns that the tests compare.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv {
namespace {

using testing::PlantedSignal;

// The command runs inside the temporary folder, so the program is named by its path in the build
// folder.
const std::string kFamily = std::string(ARRAYCNV_BIN_DIR) + "/family/arraycnv-family";
// Markers per chromosome: 300 on chromosome 1 and 200 on chromosome 2. Signal files and reference
// must use the same counts.
const std::vector<int> kMarkers = {300, 200};

// A results line of the tiny reference's markers first..last (1-based) of chromosome chr.
std::string Call(const std::string& id, int chr, int first, int last, int type) {
    const std::string c = std::to_string(chr);
    // Indices count from 1 but marker names from 0. Markers 21 to 36 of chromosome 1 give 16
    // markers, positions 21000 to 36000, a length of 15001 and the names rs1_20 and rs1_35.
    return id + "\t" + c + "\t" + std::to_string(first) + "\t" + std::to_string(last) + "\t" +
           std::to_string(last - first + 1) + "\t" + std::to_string(1000 * first) + "\t" +
           std::to_string(1000 * last) + "\t" + std::to_string(1000 * (last - first) + 1) + "\trs" +
           c + "_" + std::to_string(first - 1) + "\trs" + c + "_" + std::to_string(last - 1) +
           "\t" + std::to_string(type) + "\t9\t9\t0.001\n";
}

// Rows of the table (summary lines left out) as (chr, first marker, class, reason).
std::vector<std::string> Classes(const std::string& table) {
    std::vector<std::string> rows;
    std::istringstream in(table);
    std::string line;
    // Drops the header line, which does not start with # and would otherwise be taken for a row.
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.starts_with("#")) continue;
        const std::vector<std::string> f = testing::TabFields(line);
        // Columns 0, 3 and 6 are child, chromosome and first marker; 12 and 13 are class and
        // reason. A changed column order in the table breaks these indices.
        rows.push_back(f[0] + " " + f[3] + ":" + f[6] + " " + f[12] + " (" + f[13] + ")");
    }
    return rows;
}

class FamilyTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The reference comes first in the folder that the tool later runs in; the tests give no
        // --reference and so rely on the default.
        testing::WriteTinyReference(dir.path(), kMarkers);
        // The father's deletion (1:21-36) is called; the mother's (2:41-60) is not, but her
        // signal shows it. The child has both and a duplication (1:151-170) of its own.
        testing::WriteFile(dir.file("dad.txt"),
                           testing::TinySampleFile(kMarkers, {{1, 20, 35, -0.9f}}, 11));
        // Planted ranges count from 0, unlike the calls: 40 to 59 here is 2:41-60 in a results
        // line.
        testing::WriteFile(dir.file("mum.txt"),
                           testing::TinySampleFile(kMarkers, {{2, 40, 59, -0.9f}}, 12));
        testing::WriteFile(
            dir.file("kid.txt"),
            testing::TinySampleFile(
                kMarkers, {{1, 20, 35, -0.9f}, {2, 40, 59, -0.9f}, {1, 150, 169, 0.6f}}, 13));
        testing::WriteFile(dir.file("list.txt"), "dad.txt dad\nmum.txt mum\nkid.txt kid\n");
        // The mother has no line on purpose. Her carrier state must come from her signal, which is
        // what separates inherited-mother from de-novo for the child's second call.
        testing::WriteFile(dir.file("calls.txt"),
                           Call("dad", 1, 21, 36, 1) + Call("kid", 1, 21, 36, 1) +
                               Call("kid", 2, 41, 60, 1) + Call("kid", 1, 151, 170, 3));
    }
    // Overwrites trio.fam, whose name and line numbers appear in the tool's messages. The results
    // land in table.tsv, while the returned value holds status, stdout and stderr.
    testing::CommandResult Run(const std::string& pedigree) {
        testing::WriteFile(dir.file("trio.fam"), pedigree);
        return testing::RunCommand(
            kFamily + " --pedigree trio.fam --results calls.txt --samples list.txt -o table.tsv",
            dir.path());
    }
    testing::TempDir dir;
};

TEST_F(FamilyTool, ClassifiesEachCallOfTheChild) {
    const testing::CommandResult r = Run("F dad 0 0 1 -9\nF mum 0 0 2 -9\nF kid dad mum 1 -9\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string table = testing::ReadFile(dir.file("table.tsv"));
    EXPECT_EQ(Classes(table), (std::vector<std::string>{
                                  "kid 1:rs1_20 inherited-father (the father carries it)",
                                  "kid 2:rs2_40 inherited-mother (the mother carries it)",
                                  "kid 1:rs1_150 de-novo (both parents are clean)",
                              }));
    // The search for a tab starts at 40, inside the word first_marker (characters 34 to 45), so
    // the cut falls right after the seventh column name.
    EXPECT_EQ(table.substr(0, table.find('\t', 40)),
              "child\tfather\tmother\tchr\tstart\tend\tfirst_marker");
    // Each planted change holds without its most extreme marker, in its own direction.
    std::istringstream rows(table);
    // The header is read and dropped first. The limit of three keeps the loop away from the
    // summary lines that follow the rows. The figure is the last column, and it must be positive
    // for the deletions as well as for the duplication.
    std::string line;
    std::getline(rows, line);
    for (int k = 0; k < 3 && std::getline(rows, line); ++k)
        EXPECT_GT(std::stod(line.substr(line.rfind('\t') + 1)), 4.0) << line;
    const std::string summary =
        "summary\tchild\tfather\tmother\tcalls\tinherited-father\tinherited-mother\tinherited-"
        "both\t"
        "de-novo\tinconsistent\tuntestable\tde_novo_rate\tmendelian_error_rate\n"
        "trio\tkid\tdad\tmum\t3\t1\t1\t0\t1\t0\t0\t0.3333\t0.3333\n"
        "cohort\t1 trio\t.\t.\t3\t1\t1\t0\t1\t0\t0\t0.3333\t0.3333\n";
    // The whole of stdout must be this block. One de-novo call among three, with none inconsistent
    // or untestable, makes both rates 1/3, printed as 0.3333.
    EXPECT_EQ(r.out, summary);
    // The table ends with the same block, each line marked as a comment.
    EXPECT_NE(table.find("\n#trio\tkid\tdad\tmum\t3\t1\t1\t0\t1\t0\t0\t0.3333\t0.3333\n#cohort"),
              std::string::npos);
}

// A parent's X or Y holds one copy where the other's holds two: such calls are left out with
// one line, and the autosomes' classes are those of a file without them.
TEST_F(FamilyTool, CallsOnXAndYAreSkippedWithOneLine) {
    // One line says X and the other chrY, so both spellings have to be recognised. One belongs to
    // the child and one to a parent, and the count of 2 covers both.
    testing::WriteFile(dir.file("calls.txt"),
                       testing::ReadFile(dir.file("calls.txt")) +
                           "kid\tX\t3\t9\t7\t3000\t9000\t6001\trsX3\trsX9\t2\t9\t9\t0.001\n"
                           "dad\tchrY\t3\t9\t7\t3000\t9000\t6001\trsY3\trsY9\t0\t9\t9\t0.001\n");
    const testing::CommandResult r = Run("F dad 0 0 1 -9\nF mum 0 0 2 -9\nF kid dad mum 1 -9\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("arraycnv-family: 2 calls on chromosome X or Y skipped"),
              std::string::npos)
        << r.err;
    // Three rows as before: the child's call on X adds none.
    EXPECT_EQ(Classes(testing::ReadFile(dir.file("table.tsv"))).size(), 3u);
}

TEST_F(FamilyTool, BadPedigreeLinesAreReportedAndSkippedAndTheRestRuns) {
    // This extra call covers the same markers as the child's duplication, which turns that call
    // from de-novo into inherited-mother in the check below.
    testing::WriteFile(dir.file("calls.txt"),
                       testing::ReadFile(dir.file("calls.txt")) + Call("mum", 1, 151, 170, 3));
    // These names are listed so that their pedigree lines fail for the intended reason. Without
    // them the tool could complain about the sample list instead, as it does for ghost, which
    // stays unlisted.
    testing::WriteFile(dir.file("list.txt"),
                       testing::ReadFile(dir.file("list.txt")) +
                           "dad.txt a\ndad.txt b\ndad.txt orphan\nmum.txt mum2\n");
    const testing::CommandResult r = Run(
        "F dad 0 0 1 -9\nF mum 0 0 2 -9\nF kid dad mum 1 -9\n"
        "G ghost 0 0 1 -9\n"            // not in the sample list
        "H mum2 kid 0 7 -9\n"           // sex code outside the set
        "K a b 0 1 -9\nK b a 0 1 -9\n"  // a cycle
        "L orphan x y 1 -9\n"           // parents without lines
        "M mum dad 0 2 -9\n");          // listed twice
    // Skipped lines still make the status 1, although the valid trio is worked through and its
    // table written.
    EXPECT_EQ(r.status, 1);
    for (const char* message :
         {"trio.fam:4: individual ghost is not in the sample list (line skipped)",
          "trio.fam:5: sex code '7' is not 0 (unknown), 1 (male) or 2 (female)",
          "trio.fam:6: individual a is its own ancestor",
          "trio.fam:7: individual b is its own ancestor",
          "trio.fam:8: father x has no line of its own",
          "trio.fam:9: individual mum is already listed on line 2"})
        EXPECT_NE(r.err.find(std::string("arraycnv-family: error: ") + message), std::string::npos)
            << message << "\n"
            << r.err;
    // The mother's own duplication call makes the child's inherited now.
    EXPECT_EQ(Classes(testing::ReadFile(dir.file("table.tsv"))),
              (std::vector<std::string>{
                  "kid 1:rs1_20 inherited-father (the father carries it)",
                  "kid 2:rs2_40 inherited-mother (the mother carries it)",
                  "kid 1:rs1_150 inherited-mother (the mother carries it)",
              }));
}

TEST_F(FamilyTool, UnknownParentLeavesOnlyWhatTheOtherExplains) {
    // The mother is 0 in the pedigree, though her sample is still in the list and in the signal
    // files. Her deletion must not be used, and a clean father alone does not prove a call de
    // novo, so two of the calls become untestable.
    const testing::CommandResult r = Run("F dad 0 0 1 -9\nF kid dad 0 1 -9\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Classes(testing::ReadFile(dir.file("table.tsv"))),
              (std::vector<std::string>{
                  "kid 1:rs1_20 inherited-father (the father carries it)",
                  "kid 2:rs2_40 untestable (mother unknown)",
                  "kid 1:rs1_150 untestable (mother unknown)",
              }));
}

TEST_F(FamilyTool, CallsOfAnotherMapAreRefusedBeforeTheTableIsWritten) {
    // The second call ends at marker 310, but chromosome 1 has 300. The first call fits the map,
    // which shows that one bad line refuses the whole file.
    testing::WriteFile(dir.file("calls.txt"),
                       Call("kid", 1, 21, 36, 1) + Call("kid", 1, 290, 310, 1));
    const testing::CommandResult r = Run("F dad 0 0 1 -9\nF mum 0 0 2 -9\nF kid dad mum 1 -9\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("does not match the reference's marker map"), std::string::npos) << r.err;
    // A refused run must leave no table behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("table.tsv")));
}

}  // namespace
}  // namespace arraycnv
