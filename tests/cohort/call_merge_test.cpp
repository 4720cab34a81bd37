#include "cohort/call_merge.h"

#include <gtest/gtest.h>

#include "cohort_test_calls.h"

namespace arraycnv {
namespace {

Call Part(const std::string& sample, long long start, long long end, int copies = 1,
          double score = 5, double p = 0.01) {
    Call c;
    c.sample = sample;
    c.chr = 1;
    c.start = start;
    c.end = end;
    c.markers = 10;
    c.copies = copies;
    c.score = score;
    c.p = p;
    c.firstMarker = "m" + std::to_string(start);
    c.lastMarker = "m" + std::to_string(end);
    return c;
}

// The merged calls as "start-end/parts".
std::vector<std::string> Spans(const std::vector<MergedCall>& merged) {
    std::vector<std::string> spans;
    for (const MergedCall& m : merged)
        spans.push_back(std::to_string(m.call.start) + "-" + std::to_string(m.call.end) + "/" +
                        std::to_string(m.parts));
    return spans;
}

TEST(CallMerge, JoinsCallsWhoseGapIsAtMostTheShareOfTheirSpan) {
    using V = std::vector<std::string>;
    const struct {
        std::vector<Call> calls;
        V spans;
    } cases[] = {
        // 1-400 and 501-1000: a gap of 100 bases in a span of 1000 (10%, 20% is the limit).
        {{Part("a", 1, 400), Part("a", 501, 1000)}, V{"1-1000/2"}},
        // A gap of exactly 20% of the span joins; one base more does not.
        {{Part("a", 1, 400), Part("a", 601, 1000)}, V{"1-1000/2"}},
        {{Part("a", 1, 399), Part("a", 601, 1000)}, V{"1-399/1", "601-1000/1"}},
        // Other copy number or sample: never joined.
        {{Part("a", 1, 400), Part("a", 501, 1000, 3)}, V{"1-400/1", "501-1000/1"}},
        {{Part("a", 1, 400), Part("b", 501, 1000)}, V{"1-400/1", "501-1000/1"}},
        // The last fragment's gap of 300 would be 30% of the span with 1001-1100 alone, but it
        // is measured against the span the first two make (300 of 2000).
        {{Part("a", 1401, 2000), Part("a", 1, 900), Part("a", 1001, 1100)}, V{"1-2000/3"}},
        // Overlapping and nested calls join whatever their lengths.
        {{Part("a", 1, 5000), Part("a", 100, 200)}, V{"1-5000/2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Spans(MergeCalls(c.calls, 0.2)), c.spans) << c.spans[0];
}

TEST(CallMerge, JoinedCallKeepsTheStrongestEvidenceAndInputOrder) {
    const std::vector<Call> calls = {Part("b", 1, 100), Part("a", 501, 1000, 1, 7, 0.02),
                                     Part("a", 1, 450, 1, 4, 0.001)};
    const std::vector<MergedCall> merged = MergeCalls(calls, 0.2);
    ASSERT_EQ(Spans(merged), (std::vector<std::string>{"1-100/1", "1-1000/2"}));
    const Call& joined = merged[1].call;
    EXPECT_EQ(joined.firstMarker, "m1");
    EXPECT_EQ(joined.lastMarker, "m1000");
    EXPECT_EQ(joined.markers, 20);  // no marker indices: the parts' markers added
    EXPECT_DOUBLE_EQ(joined.score, 7);
    EXPECT_DOUBLE_EQ(joined.p, 0.001);
}

TEST(MergeTool, JoinedResultsLineIsAResultsLineAgain) {
    testing::TempDir dir;
    testing::WriteFile(dir.file("calls.txt"),
                       testing::ResultsLine("s", "chr2", 10, 19, 1, "8.5", "0.01") +
                           testing::ResultsLine("s", "chr2", 21, 30, 1, "12.25", "0.02") +
                           testing::ResultsLine("s", "chr2", 60, 70, 1));
    const auto r = testing::RunCohort("merge calls.txt -o out.txt", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing::ReadFile(dir.file("out.txt")),
              "s\tchr2\t10\t30\t21\t10000\t30000\t20001\tm10\tm30\t1\t12.25\t12.25\t0.01\n" +
                  testing::ResultsLine("s", "chr2", 60, 70, 1));
    EXPECT_EQ(r.err, "arraycnv-cohort merge: 3 calls in, 2 out (2 joined)\n");
    const auto again = testing::RunCohort("merge out.txt", dir.path());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(testing::RunCohort("merge --gap-share 1.5 calls.txt", dir.path()).status, 1);
}

}  // namespace
}  // namespace arraycnv
