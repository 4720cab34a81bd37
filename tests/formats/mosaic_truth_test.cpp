/*
 * Checks the mosaic truth table by writing one row and reading it back, then by giving the reader
 * texts it must refuse with an InputError that holds the expected words.
 */
#include <gtest/gtest.h>

#include "text_io/input_error.h"
#include "formats/mosaic_truth.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

TEST(MosaicTruth, RoundTripAndBadLines) {
    testing::TempFile file("truth.tsv");
    WriteMosaicTruth(file.path(), {{"s1", "3", 100, 900, 2, 40, "cnloh", 0.25}});
    const std::vector<MosaicTruthRow> rows = ReadMosaicTruth(file.path());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].chr, "3");
    EXPECT_EQ(rows[0].lastMarker, 40);
    EXPECT_EQ(rows[0].type, "cnloh");
    EXPECT_DOUBLE_EQ(rows[0].fraction, 0.25);

    const std::string header = std::string(kMosaicTruthHeader) + "\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "is empty"},
        {"sample\n", ":1: expected the header"},
        {header + "s\t1\t1\t2\t1\t2\tloss\n", ":2: expected 8"},
        {header + "s\t1\t1\t2\t1\t2\troh\t1\n", ":2: type 'roh'"},
        {header + "s\t1\t5\t2\t1\t2\tloss\t0.5\n", ":2: the event starts after"},
        {header + "s\t1\t1\t2\t1\t2\tgain\t0\n", ":2: cell fraction '0'"},
        {header + "\ns\t1\t1\t2\t1\t2\tgain\t1.5\n", ":3: cell fraction"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadMosaicTruth(file.write(text));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace arraycnv
