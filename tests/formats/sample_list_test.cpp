#include "formats/sample_list.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

using testing::TempFile;

// A list whose every line holds an ID with a space: the first lines are named, the rest
// counted, so that a cohort's list does not bury the run's messages.
TEST(SampleListTest, ManyLinesOfOtherThanTwoTokensAreNamedUpToTenThenCounted) {
    const TempFile list("samples.list");
    std::string text;
    for (int i = 1; i <= 13; ++i)
        text += "s" + std::to_string(i) + ".txt sample " + std::to_string(i) + "\n";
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
    EXPECT_EQ(read->warnings[0].rfind("Sample list " + list.path() + ": line 1 holds 3 tokens,", 0),
              0u);
    EXPECT_EQ(
        read->warnings[9].rfind("Sample list " + list.path() + ": line 10 holds 3 tokens,", 0), 0u);
    EXPECT_EQ(read->warnings[10],
              "Sample list " + list.path() + ": 3 more lines of other than two tokens");
    EXPECT_EQ(read->warnings[11], "Sample list " + list.path() +
                                      ": sample ID sample on line 1 and again on line 3; the rows "
                                      "of both files will carry it");
}

// The companion tools stop at the fault, naming the line of the path left without an ID
// (the pairing runs across lines, so it is the last token's line), or why the file would not
// open.
TEST(SampleListTest, WholeListReaderNamesTheUnpairedPathsLineOrTheSystemsReason) {
    const TempFile list("samples.list");
    const struct {
        const char* text;
        const char* message;  // after "Sample list PATH"
    } cases[] = {
        {"a.txt A\nb.txt\n", ":2: intensity file b.txt has no sample ID after it"},
        {"a.txt A b.txt\n\n", ":1: intensity file b.txt has no sample ID after it"},
        {"a.txt\nA\nb.txt B\n\nc.txt", ":5: intensity file c.txt has no sample ID after it"},
    };
    for (const auto& c : cases) {
        list.write(c.text);
        try {
            ReadWholeSampleList(list.path());
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const InputError& error) {
            EXPECT_EQ(std::string(error.what()), "Sample list " + list.path() + c.message);
        }
    }
    const SampleList read = ReadWholeSampleList(list.write("a.txt\nA\n b.txt  B"));
    ASSERT_EQ(read.pairs.size(), 2u);
    EXPECT_EQ(read.pairs[1].path + " " + read.pairs[1].id, "b.txt B");
    EXPECT_EQ(read.warnings.size(), 2u);  // lines 1 and 2 of one token each
    try {
        ReadWholeSampleList(list.path() + ".absent");
        ADD_FAILURE() << "no error for an absent list";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Sample list " + list.path() +
                      ".absent could not be opened: No such file or directory");
    }
}

}  // namespace
}  // namespace arraycnv
