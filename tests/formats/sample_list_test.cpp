#include "formats/sample_list.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempFile;

// A list whose every line holds an ID with a space: the first lines are named, the rest
// counted, so that a cohort's list does not bury the run's messages.
TEST(SampleListTest, ManyLinesOfOtherThanTwoTokensAreNamedUpToTenThenCounted) {
    const TempFile list("samples.list");
    std::string text;
    for (int i = 1; i <= 13; ++i) text += "s" + std::to_string(i) + ".txt sample " + std::to_string(i) + "\n";
    text += "last.txt L\n";
    const auto read = ReadSampleList(list.write(text));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->tokens, 41);
    EXPECT_EQ(read->pairs.size(), 20u);
    EXPECT_EQ(read->pairs[1].path, "1");  // the pairing shifts, as it always did
    EXPECT_EQ(read->pairs[1].id, "s2.txt");
    EXPECT_EQ(read->pairs[1].line, 2);
    // Ten lines named and a count, then the IDs the shift gave two pairs ("sample" of line 1
    // and of line 3, ...).
    ASSERT_EQ(read->warnings.size(), 17u);
    EXPECT_EQ(read->warnings[0].rfind("Sample list " + list.path() + ": line 1 holds 3 tokens,", 0), 0u);
    EXPECT_EQ(read->warnings[9].rfind("Sample list " + list.path() + ": line 10 holds 3 tokens,", 0), 0u);
    EXPECT_EQ(read->warnings[10],
              "Sample list " + list.path() + ": 3 more lines of other than two tokens");
    EXPECT_EQ(read->warnings[11], "Sample list " + list.path() +
                                      ": sample ID sample on line 1 and again on line 3; the rows "
                                      "of both files will carry it");
}

}  // namespace
}  // namespace arraycnv
