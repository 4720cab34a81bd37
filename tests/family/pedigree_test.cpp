/*
 * Checks how ReadPedigree splits a pedigree file into usable members and a list of problems. The
 * tests write small files, read them against one shared set of sample IDs, and compare both lists.
 * A bad line is returned as a problem whose text starts with the path and line number, while the
 * other lines are kept; a file that cannot be opened throws InputError instead.
 */
#include "family/pedigree.h"

#include <gtest/gtest.h>

#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

// An individual outside this set is refused, so a new case needs its IDs added here unless that
// refusal is what it tests, as with ghost.
const std::set<std::string> kSamples = {"dad", "mum", "kid", "a", "b", "c", "x", "y"};

// The base trio, then one bad line: the bad line alone is refused, with its line number.
TEST(Pedigree, RefusesEachBadLineAndKeepsTheRest) {
    const std::string trio = "F1 dad 0 0 1 -9\nF1 mum 0 0 2 -9\nF1 kid dad mum 2 1\n";
    const std::pair<std::string, std::string> cases[] = {
        {"F2 ghost 0 0 1 -9", "individual ghost is not in the sample list"},
        {"F2 x 0 0 3 -9", "sex code '3' is not 0 (unknown), 1 (male) or 2 (female)"},
        {"F2 x 0 0 male -9", "sex code 'male' is not"},
        {"F2 x 0 0 1",
         "expected 6 columns (family, individual, father, mother, sex, phenotype), found 5"},
        {"F1 kid dad mum 2 1", "individual kid is already listed on line 3"},
        {"F2 x x 0 1 -9", "individual x is named as its own parent"},
        {"F2 x y y 1 -9", "father and mother are both y"},
        {"F2 x nobody 0 1 -9", "father nobody has no line of its own"},
        {"F2 x dad 0 1 -9", "father dad is in family F1, not F2"},
        {"F1 x mum 0 1 -9", "father mum has sex code 2 on line 2"},
        {"F1 x 0 dad 1 -9", "mother dad has sex code 1 on line 1"},
    };
    for (const auto& [line, reason] : cases) {
        const testing::TempFile ped("trio.fam");
        const Pedigree p = ReadPedigree(ped.write(trio + line + "\n"), kSamples);
        ASSERT_EQ(p.problems.size(), 1u) << line;
        // Comparing rfind from position 0 with 0 demands that the message begins with the path and
        // line, not merely that it contains them.
        EXPECT_EQ(p.problems[0].rfind(ped.path() + ":4: ", 0), 0u) << p.problems[0];
        EXPECT_NE(p.problems[0].find(reason), std::string::npos) << p.problems[0];
        ASSERT_GE(p.members.size(), 3u) << line;
        // In the duplicate case the second kid line gives sex 1, so sex 2 here shows that the
        // first line wins.
        EXPECT_EQ(p.members[2].id, "kid");
        EXPECT_EQ(p.members[2].father, "dad");
        EXPECT_EQ(p.members[2].sex, 2);
    }
}

TEST(Pedigree, CycleRefusesItsMembersAndTheirChildren) {
    const testing::TempFile ped("cycle.ped");
    // a and b are each other's father; c is a's child; comments, blank lines and CRLF are read.
    const Pedigree p = ReadPedigree(
        ped.write("# family, individual, father, mother, sex, phenotype\r\n"
                  "F a b 0 1 -9\r\n\r\nF b a 0 1 -9\r\nF c a 0 2 -9\r\n"
                  "F x 0 0 1 -9\r\n"),
        kSamples);
    ASSERT_EQ(p.problems.size(), 3u);
    EXPECT_NE(p.problems[0].find(":2: individual a is its own ancestor"), std::string::npos)
        << p.problems[0];
    EXPECT_NE(p.problems[1].find(":4: individual b is its own ancestor"), std::string::npos)
        << p.problems[1];
    EXPECT_NE(p.problems[2].find(":5: father a has no usable line (line 2)"), std::string::npos)
        << p.problems[2];
    ASSERT_EQ(p.members.size(), 1u);
    EXPECT_EQ(p.members[0].id, "x");
    EXPECT_EQ(p.members[0].line, 6);
}

// A line refused for its own parents still makes its holder a parent of its children.
TEST(Pedigree, ParentRefusedForItsOwnParentsStillServesItsChildren) {
    const testing::TempFile ped("trio.fam");
    const Pedigree p = ReadPedigree(ped.write("F a b 0 1 -9\nF b nobody 0 1 -9\n"), kSamples);
    ASSERT_EQ(p.problems.size(), 1u);
    EXPECT_NE(p.problems[0].find(":2: father nobody has no line of its own"), std::string::npos);
    ASSERT_EQ(p.members.size(), 1u);
    // A member's father may thus be an ID that is absent from members, so code that looks parents
    // up there must allow for a miss.
    EXPECT_EQ(p.members[0].father, "b");
}

TEST(Pedigree, UnopenableFileIsAnInputError) {
    EXPECT_THROW(ReadPedigree("/nonexistent/trio.fam", kSamples), InputError);
}

}  // namespace
}  // namespace arraycnv
