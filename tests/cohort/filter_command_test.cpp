/*
 * Tests the filter command on two levels. The first test hands calls straight to DropReason and
 * checks the reason it returns, with an empty string for a call that is kept. The others write
 * small input files to a temporary directory, run the cohort program there and compare its output,
 * its error text and its exit status. The last test goes beyond filter and checks how the other
 * commands refuse bad arguments.
 */
#include "cohort/filter_command.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cohort_test_calls.h"

namespace arraycnv {
namespace {

using testing::ResultsLine;
using testing::TableLine;

// Builds a call on chromosome 1 from the values the limits look at. Both ends count towards the
// length, so start 1 and end 1000 make 1,000 bases.
Call MakeCall(long long start, long long end, int markers, int copies, double score, double p,
              double qual, const std::string& qc = "pass") {
    Call c;
    c.chr = 1;
    c.start = start;
    c.end = end;
    c.markers = markers;
    c.copies = copies;
    c.score = score;
    c.p = p;
    c.qual = qual;
    c.qc = qc;
    return c;
}

// The first row sits exactly on each numeric limit, which makes the limits inclusive. The failing
// rows move one value past its limit, so the reason returned can be traced to that value.
TEST(FilterCommand, DropReasonNamesTheFirstLimitMissed) {
    CallLimits l;
    l.minLength = 1000;
    l.maxLength = 5000;
    l.minMarkers = 5;
    l.minScore = 10;
    l.maxP = 0.01;
    l.minQual = 20;
    // A missing qual does not pass like a missing p does: with this flag set and minQual at 20,
    // the row whose qual is NaN is dropped for "qual".
    l.qualGiven = true;
    // homdel is left out of the list, so 0 copies fails on type, while 1 copy passes as del and
    // both 3 and 4 copies pass as dup.
    l.types = {"del", "dup"};
    // Both "pass" and "Passed" satisfy this limit and "FAIL" does not, so the status is not
    // compared as one exact word.
    l.passedOnly = true;
    const double nan = std::nan("");
    const struct {
        Call call;
        const char* reason;
    } cases[] = {
        {MakeCall(1, 1000, 5, 1, 10, 0.01, 20), ""},  // every limit met exactly
        {MakeCall(1, 999, 5, 1, 10, 0.01, 20), "length"},
        {MakeCall(1, 5001, 5, 1, 10, 0.01, 20), "length"},
        {MakeCall(1, 1000, 4, 1, 10, 0.01, 20), "markers"},
        {MakeCall(1, 1000, 5, 1, 9.9, 0.01, 20), "score"},
        {MakeCall(1, 1000, 5, 1, 10, 0.011, 20), "p"},
        {MakeCall(1, 1000, 5, 1, 10, nan, 20), ""},  // no p to test
        {MakeCall(1, 1000, 5, 1, 10, 0.01, nan), "qual"},
        {MakeCall(1, 1000, 5, 0, 10, 0.01, 20), "type"},
        {MakeCall(1, 1000, 5, 4, 10, 0.01, 20), ""},
        {MakeCall(1, 1000, 5, 3, 10, 0.01, 20, "FAIL"), "qc"},
        {MakeCall(1, 1000, 5, 3, 10, 0.01, 20, "Passed"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropReason(c.call, l, nullptr), c.reason)
            << c.call.length() << " " << c.call.copies;
}

class FilterTool : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees files that another one
    // wrote.
    testing::TempDir dir;
};

TEST_F(FilterTool, ExcludedRegionsDropCallsTheyCoverByTheShareGiven) {
    // Calls of 10,001 bases at 10-20 kb and 50-60 kb; the BED covers 6,001 bases of the first
    // (in two rows that overlap) and 1,001 of the second.
    testing::WriteFile(dir.file("calls.txt"),
                       ResultsLine("s1", "1", 10, 20, 1) + ResultsLine("s1", "1", 50, 60, 3));
    // The two overlapping rows must be merged before counting. Together they cover 6,001 bases of
    // the first call, a share of 0.60, but added up separately they would give about 0.80 and the
    // 0.61 run would drop that call. The track line is no region and has to be passed over.
    testing::WriteFile(
        dir.file("gaps.bed"),
        "track name=gaps\nchr1\t9999\t14000\nchr1\t12000\t16000\nchr1\t59000\t70000\n");
    // Without -o the kept calls go to standard output, which is what this returns. The status is
    // checked with EXPECT because ASSERT can only be used in a function that returns void.
    auto kept = [&](const std::string& share) {
        const auto r = testing::RunCohort(
            "filter --exclude gaps.bed --exclude-share " + share + " calls.txt", dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    // The shares covered are about 0.60 and 0.10. A limit of 0.5 drops only the first call, 0.05
    // drops both and 0.61 drops neither.
    EXPECT_EQ(kept("0.5"), ResultsLine("s1", "1", 50, 60, 3));
    EXPECT_EQ(kept("0.05"), "");
    EXPECT_EQ(kept("0.61"), ResultsLine("s1", "1", 10, 20, 1) + ResultsLine("s1", "1", 50, 60, 3));
}

TEST_F(FilterTool, KeepsTableHeaderAndSamplesThatPassedQc) {
    // Each dropped call fails for a single reason: b has markers enough but did not pass QC, and c
    // passed QC but has 3 markers where 4 are needed.
    testing::WriteFile(dir.file("calls.tsv"),
                       testing::kCallsTableHeader + TableLine("a", "2", 1, 9, 1) +
                           TableLine("b", "2", 1, 9, 3) + TableLine("c", "2", 1, 3, 1));
    testing::WriteFile(dir.file("qc.tsv"), "sample\tpass\na\tyes\nb\tno\nc\tyes\n");
    const auto r = testing::RunCohort("filter --qc qc.tsv --min-markers 4 -o out.tsv calls.tsv",
                                      dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing::ReadFile(dir.file("out.tsv")),
              testing::kCallsTableHeader + TableLine("a", "2", 1, 9, 1));
    // The summary goes to standard error even though the calls go to a file, and it counts each
    // dropped call under one reason, so 1 kept and 2 dropped add up to the 3 read.
    EXPECT_EQ(r.err, "arraycnv-cohort filter: kept 1 of 3 calls; dropped by markers 1, qc 1\n");
}

TEST_F(FilterTool, BadCommandLinesAndInputsAreOneMessageAndStatus1) {
    testing::WriteFile(dir.file("calls.txt"), ResultsLine("s1", "1", 10, 20, 1));
    // An output file that already exists, there to show that a failed run leaves it as it was.
    testing::WriteFile(dir.file("out.txt"), "earlier\n");
    // Several rows name files that were never written, such as g.bed, f and s. The message
    // expected is still the one about the options, so the arguments have to be checked before
    // those files are opened.
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"filter --min-len 5 calls.txt", "error: unknown option '--min-len'"},
        {"filter --max-p 2 calls.txt", "option --max-p: expected a number in [0, 1], got '2'"},
        {"filter --type del,gain calls.txt",
         "option --type: expected a comma-separated list of homdel, del, dup"},
        {"filter calls.txt calls.txt", "expected one calls file, got 2 files"},
        {"filter --min-qual 5 calls.txt -o out.txt", "Results file calls.txt has no QUAL"},
        {"filter --exclude none.bed calls.txt -o out.txt", "BED file none.bed could not be opened"},
        {"sift calls.txt", "unknown command 'sift'"},
        // Every command's options and the checks across them.
        {"merge calls.txt -o", "option --out needs a value (FILE)"},
        {"compare calls.txt", "expected two calls files, A and B, got 1 file"},
        {"annotate calls.txt --gnes g.bed", "unknown option '--gnes'; did you mean --genes?"},
        {"annotate calls.txt", "--genes FILE is required"},
        {"plink-cnv --fam f --samples s calls.txt -o p",
         "options --fam and --samples exclude each other"},
        {"pfb --map m.pfb", "give either --samples LIST or Final Report files"},
        {"vcf --samples s calls.txt -o -", "-o OUT.vcf[.gz] is required"},
        {"vcf --samples s --platform 3 calls.txt -o x.vcf",
         "option --platform: expected an integer in [0, 2], got '3'"},
        {"association --vcf v --pheno p extra", "unexpected argument 'extra'"},
    };
    for (const auto& c : cases) {
        const auto r = testing::RunCohort(c.arguments, dir.path());
        EXPECT_EQ(r.status, 1) << c.arguments;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The first and the last "error:" must be at the same place, so a failure is not reported
        // a second time by an outer handler.
        EXPECT_EQ(r.err.find("error:"), r.err.rfind("error:")) << r.err;
    }
    // The rows for --min-qual and for the missing BED file both name out.txt as their output, yet
    // its old content must still be there.
    EXPECT_EQ(testing::ReadFile(dir.file("out.txt")), "earlier\n");
}

}  // namespace
}  // namespace arraycnv
