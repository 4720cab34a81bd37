/*
 * Covers how Intensity loads its model tables and p-value tables from text files. Generated tables
 * hold values that follow from their position, so a shifted row or column shows up as a wrong
 * number. Seg_CNV_Initial is given a folder of four tables with fixed shapes, whereas readFile
 * takes its column count from the file itself. Each failure must be an InputError that names the
 * table at fault.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "text_io/input_error.h"
#include "store/intensity.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The largest value written is 1030300, below 2^24 (16777216), up to which a float holds every
// integer exactly, so the tests can compare with EXPECT_EQ.
constexpr int kCorLDSize = 1030301;

// count numbers valued 0, 1, 2, ... (exact in single precision), perLine to a line, with
// varied separators so that line breaks cannot matter.
std::string Numbers(int count, int perLine) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i);
        // A line ends after each perLine numbers, with CRLF after an even i and LF after an odd
        // one. With perLine 7, i = 6 is followed by CRLF and i = 13 by LF.
        text += (i + 1) % perLine == 0 ? (i % 2 == 0 ? "\r\n" : "\n") : (i % 3 == 0 ? "\t" : " ");
    }
    return text;
}

// Writes the four model tables into dir/configfile; returns that folder.
std::string WriteModelTables(const TempDir& dir) {
    std::filesystem::create_directory(dir.file("configfile"));
    WriteFile(dir.file("configfile/corLD.std.0.05.txt"), Numbers(kCorLDSize, 1));
    // Five numbers more than the 99 the store keeps; the surplus must be ignored and not refused.
    WriteFile(dir.file("configfile/NCP.BAF.mean.adjusted.txt"), Numbers(99 + 5, 1000));
    // Seven numbers to a line although the table is 99 wide, so the rows must come from counting
    // numbers and not from line breaks.
    WriteFile(dir.file("configfile/z.score.all.BAF.all.maf.adjusted.mean.0.var.1.txt"),
              Numbers(1001 * 99, 7));
    // The whole table stands on a single line.
    WriteFile(dir.file("configfile/p.segment.txt"), Numbers(1000 * 201, 201 * 1000));
    return dir.file("configfile");
}

TEST(SegCNVInitial, LoadsTheFourTablesRowByRow) {
    TempDir dir;
    Intensity store;
    const std::string config = WriteModelTables(dir);
    ::testing::internal::CaptureStderr();
    store.Seg_CNV_Initial(config);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\nRead configuration files ...Done.\n");
    ASSERT_EQ(store.corLDStd.dim(), kCorLDSize);
    EXPECT_EQ(store.corLDStd[kCorLDSize - 1], static_cast<float>(kCorLDSize - 1));
    ASSERT_EQ(store.ncpBAFMean.dim(), 99);
    EXPECT_EQ(store.ncpBAFMean[98], 98.0f);
    ASSERT_EQ(store.zScoreTable.num_rows(), 1001);
    ASSERT_EQ(store.zScoreTable.num_cols(), 99);
    // With 99 columns, row 1 starts at number 99; a table filled column by column would hold
    // another value here.
    EXPECT_EQ(store.zScoreTable[1][0], 99.0f);
    EXPECT_EQ(store.zScoreTable[1000][98], 1001.0f * 99 - 1);
    ASSERT_EQ(store.pSegmentTable.num_rows(), 1000);
    ASSERT_EQ(store.pSegmentTable.num_cols(), 201);
    // Row 2, column 3 is number 2 * 201 + 3 = 405.
    EXPECT_EQ(store.pSegmentTable[2][3], 2.0f * 201 + 3);
}

TEST(SegCNVInitial, MissingShortOrNonNumericTableIsAnErrorNamingTheFile) {
    struct Case {
        const char* file;
        const char* content;  // nullptr: the file is removed
        const char* expected;
    };
    // Each case removes or replaces one table of a complete set, so the other three cannot be the
    // cause of the error.
    const Case cases[] = {
        {"p.segment.txt", nullptr, "Can't open {path} for reading."},
        {"corLD.std.0.05.txt", nullptr, "Can't open {path} for reading."},
        {"NCP.BAF.mean.adjusted.txt", "0.5 0.25\n", "{path} holds 2 numbers"},
        {"z.score.all.BAF.all.maf.adjusted.mean.0.var.1.txt", "1 2\n3 abc 5\n",
         "{path} line 2: expected a number"},
        {"NCP.BAF.mean.adjusted.txt", "1 nan 2", "got 'nan'"},
        {"NCP.BAF.mean.adjusted.txt", "1 0.5x 2", "got '0.5x'"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that the damage of one does not reach the next.
        TempDir dir;
        const std::string config = WriteModelTables(dir);
        const std::string path = config + "/" + c.file;
        if (c.content == nullptr)
            std::filesystem::remove(path);
        else
            WriteFile(path, c.content);
        // The folder's path is known only at run time, so the six characters {path} are replaced
        // by it here.
        std::string expected = c.expected;
        if (const auto at = expected.find("{path}"); at != std::string::npos)
            expected.replace(at, 6, path);
        Intensity store;
        ::testing::internal::CaptureStderr();
        try {
            store.Seg_CNV_Initial(config);
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const InputError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(expected), std::string::npos) << message;
            // Checked apart from the expected text, because cases such as "got 'nan'" have no
            // {path} in them.
            EXPECT_NE(message.find(path), std::string::npos) << message;
        }
        ::testing::internal::GetCapturedStderr();
    }
}

TEST(SegCNVInitial, DefaultFolderIsConfigfileInTheWorkingDirectory) {
    TempDir dir;
    // The working directory belongs to the whole process. It is put back before the check and
    // before dir goes out of scope, so later tests do not start in a folder that is gone.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Intensity store;
    ::testing::internal::CaptureStderr();
    // Stays empty when nothing is thrown, and the comparison at the end then fails.
    std::string message;
    try {
        store.Seg_CNV_Initial();
    } catch (const InputError& error) {
        message = error.what();
    }
    ::testing::internal::GetCapturedStderr();
    std::filesystem::current_path(previous);
    // The folder is empty, so the table named is the first one the loader tries to open.
    EXPECT_EQ(message, "Can't open ./configfile/corLD.std.0.05.txt for reading.");
}

// The text tells its cell: row 200, column 3 gives 200.3.
std::string PValueText(int r, int c) { return std::to_string(r) + "." + std::to_string(c); }

// rows lines of 8 numbers, the text PValueText(r, c) in row r and column c.
std::string PValueLines(int firstRow, int rows) {
    std::string text;
    for (int r = firstRow; r < firstRow + rows; ++r) {
        // Each line ends in a space, which must not count as a ninth column.
        for (int c = 0; c < 8; ++c) text += PValueText(r, c) + " ";
        text += "\n";
    }
    return text;
}

TEST(ReadPValueTable, TakesItsShapeFromTheFile) {
    struct Entry {
        int row, column;
        float value;
    };
    struct Case {
        std::string text;
        int columns;
        std::vector<Entry> changed;  // entries that differ from PValueText (0 past column 7)
        const char* note;
    };
    // All cases have 201 data rows, and the last one sets the width. In the last case x ends row 1
    // after two values, so the 1.3 behind it is lost too, while 2.2abc still yields 2.2 before it
    // ends row 2.
    const Case cases[] = {
        {PValueLines(0, 201), 8, {}, "plain 201 x 8"},
        {"P1 P2 P3\n\n" + PValueLines(0, 201), 8, {}, "header and blank line skipped"},
        {PValueLines(0, 200) + "200.0\t200.1 200.2 200.3 200.4",
         5,
         {},
         "last line decides: rows cut"},
        {PValueLines(0, 200) + "200.0 200.1 200.2 200.3 200.4 200.5 200.6 200.7 9 9\r\n",
         10,
         {{200, 8, 9.0f}, {200, 9, 9.0f}},
         "last line decides: rows padded"},
        {PValueLines(0, 1) + "1.0 1.1 x 1.3\n2.0 2.1 2.2abc 2.3\n" + PValueLines(3, 198),
         8,
         {{1, 2, 0},
          {1, 3, 0},
          {1, 4, 0},
          {1, 5, 0},
          {1, 6, 0},
          {1, 7, 0},
          {2, 3, 0},
          {2, 4, 0},
          {2, 5, 0},
          {2, 6, 0},
          {2, 7, 0}},
         "a token that is no number ends its line"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Intensity store;
        WriteFile(dir.file("p.Del"), c.text);
        const Matrix<float> table = store.readFile(dir.file("p.Del"));
        ASSERT_EQ(table.num_rows(), 201) << c.note;
        ASSERT_EQ(table.num_cols(), c.columns) << c.note;
        // Starts at zero, the value expected wherever a row has no number of its own, such as
        // columns 8 and 9 of the padded table.
        Matrix<float> expected(201, c.columns, 0.0f);
        for (int r = 0; r < 201; ++r)
            for (int col = 0; col < std::min(8, c.columns); ++col)
                expected[r][col] = std::stof(PValueText(r, col));
        // Applied last, so that these entries override the regular pattern.
        for (const Entry& e : c.changed) expected[e.row][e.column] = e.value;
        for (int r = 0; r < 201; ++r)
            for (int col = 0; col < c.columns; ++col)
                ASSERT_EQ(table[r][col], expected[r][col])
                    << c.note << ", row " << r << " col " << col;
    }
}

TEST(ReadPValueTable, MissingEmptyOrShortTableIsAnErrorNamingTheFile) {
    TempDir dir;
    Intensity store;
    const std::string absent = dir.file("absent");
    try {
        store.readFile(absent);
        ADD_FAILURE() << "no error for a missing table";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()), "File " + absent + " could not be opened");
    }
    // A file without a numeric line, an empty one, and one with 200 rows, a single row short.
    for (const std::string& text :
         {std::string("P1 P2\nx y\n"), std::string(), PValueLines(0, 200)}) {
        const std::string path = dir.file("p.Dup");
        WriteFile(path, text);
        try {
            store.readFile(path);
            ADD_FAILURE() << "no error for a table of " << text.size() << " bytes";
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace arraycnv
