/*
 * Checks how calls of two files are matched, first through ReciprocalOverlap alone and then
 * through the compare command, which applies an overlap limit and counts shared and one-sided
 * calls per sample. The command's inputs are in different formats, so the match rests on the
 * parsed calls and not on their text.
 */
#include <gtest/gtest.h>

#include "cohort/call_matching.h"
#include "cohort_test_calls.h"

namespace arraycnv {
namespace {

using testing::ResultsLine;
using testing::TableLine;

TEST(CallMatching, ReciprocalOverlapIsMeasuredAgainstTheLongerCall) {
    Call a;
    a.chr = 1;
    a.start = 1;
    a.end = 1000;
    Call b = a;
    b.start = 501;
    b.end = 2000;  // shares 500 bases, the longer is 1,500
    EXPECT_DOUBLE_EQ(ReciprocalOverlap(a, b), 500.0 / 1500.0);
    EXPECT_DOUBLE_EQ(ReciprocalOverlap(b, a), 500.0 / 1500.0);
    b.start = 1001;
    EXPECT_EQ(ReciprocalOverlap(a, b), 0.0);  // adjacent: nothing shared
    // Resetting b to a leaves the chromosome as the only difference, so the zero cannot come from
    // the positions.
    b = a;
    b.chr = 2;
    EXPECT_EQ(ReciprocalOverlap(a, b), 0.0);
}

TEST(CompareTool, CountsSharedAndOneSidedCallsPerSampleAcrossFormats) {
    testing::TempDir dir;
    // A: s1 has a deletion B confirms (67% overlap), one B calls a gain, and one B lacks; s2
    // has a call B overlaps by 47%.
    testing::WriteFile(dir.file("a.txt"),
                       ResultsLine("s1", "1", 10, 19, 1) + ResultsLine("s1", "1", 40, 49, 1) +
                           ResultsLine("s1", "3", 10, 19, 1) + ResultsLine("s2", "1", 10, 29, 3));
    // For s1, bases 13000 to 19000 are shared: 6001 of 9001, or 67%. For s2, B's 9001 bases lie
    // wholly inside A's 19001, yet only 47% of the longer call is covered.
    testing::WriteFile(dir.file("b.tsv"),
                       testing::kCallsTableHeader + TableLine("s1", "1", 13, 22, 1) +
                           TableLine("s1", "1", 40, 49, 3) + TableLine("s2", "1", 10, 19, 3) +
                           TableLine("s3", "X", 1, 5, 0));
    const auto r = testing::RunCohort(
        "compare a.txt b.tsv --only-a only_a.txt --shared shared.txt -o table.tsv", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // s3 has no calls in A, so its share of A is NA rather than a division by zero. The #all
    // shares come from the summed counts, 1 of 4, not from averaging the sample rows.
    EXPECT_EQ(
        testing::ReadFile(dir.file("table.tsv")),
        "sample\tcalls_a\tcalls_b\tshared_a\tshared_b\tonly_a\tonly_b\tshare_a_in_b\tshare_b_in_a\n"
        "s1\t3\t2\t1\t1\t2\t1\t0.3333\t0.5000\n"
        "s2\t1\t1\t0\t0\t1\t1\t0.0000\t0.0000\n"
        "s3\t0\t1\t0\t0\t0\t1\tNA\t0.0000\n"
        "#all\t4\t4\t1\t1\t3\t3\t0.2500\t0.2500\n");
    // The shared file holds A's own line, with A's ends and not those of the matching call in B.
    EXPECT_EQ(testing::ReadFile(dir.file("shared.txt")), ResultsLine("s1", "1", 10, 19, 1));
    EXPECT_EQ(testing::ReadFile(dir.file("only_a.txt")), ResultsLine("s1", "1", 40, 49, 1) +
                                                             ResultsLine("s1", "3", 10, 19, 1) +
                                                             ResultsLine("s2", "1", 10, 29, 3));
    // The lower limit lets the 47% pair of s2 match. Without -o the table goes to standard output.
    const auto loose = testing::RunCohort("compare --overlap 0.4 a.txt b.tsv", dir.path());
    EXPECT_NE(loose.out.find("s2\t1\t1\t1\t1\t0\t0\t"), std::string::npos) << loose.out;
    EXPECT_NE(testing::RunCohort("compare a.txt", dir.path())
                  .err.find("expected two calls files, A and B"),
              std::string::npos);
}

}  // namespace
}  // namespace arraycnv
