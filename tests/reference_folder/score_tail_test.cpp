/*
 * Checks the text form of score tails in both directions. ScoreTailText and WriteScoreTailFile
 * must produce the same bytes, and ReadScoreTailFile must give back the doubles that went in.
 * ParseScoreTails must turn malformed text into an InputError that names the file, and the line
 * where one is at fault. Writer and reader are both given a first minimum length of 3, so the tail
 * at index k stands on the row for length 3 + k.
 */
#include "reference_folder/score_tail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_io/input_error.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

ScoreTail Tail(bool fitted, double threshold, double thresholdP, double scale) {
    ScoreTail tail;
    tail.fitted = fitted;
    tail.threshold = threshold;
    tail.thresholdP = thresholdP;
    tail.scale = scale;
    return tail;
}

// Written and read back, every field is the same double, whatever its digits.
TEST(ScoreTailFile, RoundTripsEveryFieldExactly) {
    // Values such as 8/201, 0.1 + 0.2 and 1/3 have no short decimal form, so a writer that cut
    // digits would fail the exact comparisons below. The third tail is unfitted and has to survive
    // the trip too.
    const std::vector<ScoreTail> tails = {Tail(true, 4.767939, 8.0 / 201.0, 0.1 + 0.2),
                                          Tail(true, 4.0000001, 1e-7, 1.0 / 3.0),
                                          Tail(false, 0.0, 1.0, 0.0)};
    const std::string text = ScoreTailText(tails, 3);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "# minimum_length\tfitted\tthreshold\tthreshold_p\tscale");
    // The unfitted tail has index 2, so its row starts with length 3 + 2 = 5.
    EXPECT_NE(text.find("\n5\t0\t0\t1\t0\n"), std::string::npos) << text;

    testing::TempDir dir;
    WriteScoreTailFile(dir.file("t.tail"), tails, 3);
    EXPECT_EQ(testing::ReadFile(dir.file("t.tail")), text);
    const std::vector<ScoreTail> read = ReadScoreTailFile(dir.file("t.tail"), 3);
    // Fatal on a mismatch, because the loop indexes both vectors by k.
    ASSERT_EQ(read.size(), tails.size());
    for (std::size_t k = 0; k < tails.size(); ++k) {
        EXPECT_EQ(read[k].fitted, tails[k].fitted) << k;
        EXPECT_EQ(read[k].threshold, tails[k].threshold) << k;
        EXPECT_EQ(read[k].thresholdP, tails[k].thresholdP) << k;
        EXPECT_EQ(read[k].scale, tails[k].scale) << k;
        if (tails[k].fitted) {
            // 5.5 lies above both fitted thresholds, 4.767939 and 4.0000001, so the comparison
            // covers the part of TailP beyond the threshold.
            EXPECT_EQ(TailP(read[k], 5.5), TailP(tails[k], 5.5)) << k;
        }
    }
}

TEST(ScoreTailFile, RefusesMalformedLinesNamingFileAndLine) {
    const std::string header = "# minimum_length\tfitted\tthreshold\tthreshold_p\tscale\n";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {header + "3\t1\t4.5\t0.1\n", "line 2: expected 5 tab-separated fields"},
        {header + "3\t1\t4.5\t0.1\t0.2\n5\t1\t4.5\t0.1\t0.2\n",
         "line 3: the minimum length should be 4"},
        {header + "4\t1\t4.5\t0.1\t0.2\n", "line 2: the minimum length should be 3"},
        {header + "3\t2\t4.5\t0.1\t0.2\n", "line 2: fitted must be 0 or 1"},
        {header + "3\t1\t4.5x\t0.1\t0.2\n",
         "line 2: threshold, threshold p and scale must be finite"},
        {header + "3\t1\tnan\t0.1\t0.2\n",
         "line 2: threshold, threshold p and scale must be finite"},
        {header + "3\t1\t4.5\t0.1\t0\n", "line 2: a fitted tail needs a scale above 0"},
        {header + "3\t1\t4.5\t1.5\t0.2\n", "line 2: a fitted tail needs a scale above 0"},
        {header, "holds no tail"},
    };
    for (const auto& c : cases) {
        try {
            ParseScoreTails(c.text, "dir/x.tail", 3);
            // Reached only if the parser accepted the text. An exception of another type passes
            // the handler and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find("Score tail file dir/x.tail"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // An unfitted line may carry anything finite; a CRLF file reads as well.
    EXPECT_EQ(ParseScoreTails("3\t0\t0\t1\t0\r\n", "x", 3).size(), 1u);
    // A file that cannot be opened raises the same exception type as one with bad content.
    EXPECT_THROW(ReadScoreTailFile("/nonexistent/x.tail", 3), InputError);
}

}  // namespace
}  // namespace arraycnv
