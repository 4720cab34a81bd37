/*
 * Checks that a file reads the same whatever the block size, whether it is taken line by line, in
 * chunks of whole lines or as tokens. The tests write small files to a temporary folder and read
 * them back with blocks smaller and larger than the lines. Single lines come without their line
 * ends, while chunks keep the bytes as they are in the file. Both ways of reading share one
 * position, and a token scanner draws its text from a line scanner that has been opened first.
 */
#include "text_io/text_scanner.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace arraycnv {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Writes text to the file name in dir; returns its path.
std::string Written(const TempDir& dir, const std::string& name, const std::string& text) {
    WriteFile(dir.file(name), text);
    return dir.file(name);
}

// Also checks the numbering: the line is stored before the comparison, so numbers must start at 1
// and count blank lines too. The open is checked with EXPECT_TRUE because the ASSERT macros cannot
// be used in a function that returns a value.
std::vector<std::string> AllLines(const std::string& path, std::size_t blockSize) {
    LineScanner scanner(blockSize);
    EXPECT_TRUE(scanner.open(path));
    std::vector<std::string> lines;
    std::string_view line;
    while (scanner.next(line)) {
        lines.emplace_back(line);
        EXPECT_EQ(scanner.lineNumber(), static_cast<long>(lines.size()));
    }
    return lines;
}

TEST(LineScanner, LinesAreTheSameForEveryBlockSize) {
    TempDir dir;
    const std::string longLine(1000, 'x');
    const std::string path = Written(dir, "lines.txt",
                                     "first\r\n\nthird line\n" + longLine + "\r\n\r\nlast\r");
    // The carriage return is dropped even from "last\r", where the file ends without a newline.
    const std::vector<std::string> expected = {"first", "", "third line", longLine, "", "last"};
    // A block of one byte separates each "\r" from its "\n", and 999 to 1001 lie around the length
    // of the long line, where its end falls at or next to a block's edge.
    for (std::size_t blockSize : {1, 2, 3, 7, 64, 999, 1000, 1001, 4096})
        EXPECT_EQ(AllLines(path, blockSize), expected) << "block size " << blockSize;
    EXPECT_EQ(AllLines(path, LineScanner::kDefaultBlockSize), expected);
}

// A newline closes a line and does not open another, so "\n" alone is one empty line.
TEST(LineScanner, FinalLineEndAddsNoLineAndEmptyFileHasNone) {
    TempDir dir;
    EXPECT_EQ(AllLines(Written(dir, "one.txt", "a\n"), 4), std::vector<std::string>{"a"});
    EXPECT_EQ(AllLines(Written(dir, "blank.txt", "\n"), 4), std::vector<std::string>{""});
    EXPECT_TRUE(AllLines(Written(dir, "empty.txt", ""), 4).empty());
}

TEST(LineScanner, ChunksOfWholeLinesFollowTheLinesAlreadyTaken) {
    TempDir dir;
    const std::string longLine(1000, 'x');
    const std::string rest = "b\r\n\n" + longLine + "\nc d\n\ne";
    const std::string path = Written(dir, "chunks.txt", "header\n" + rest);
    for (std::size_t blockSize : {1, 2, 3, 7, 64, 1000, 4096}) {
        LineScanner scanner(blockSize);
        ASSERT_TRUE(scanner.open(path));
        std::string_view line;
        // Taking the header with next moves the shared position, so the first chunk must begin
        // right after its newline.
        ASSERT_TRUE(scanner.next(line));
        EXPECT_EQ(line, "header");
        std::string joined;
        std::string_view chunk;
        while (scanner.nextLines(chunk)) {
            // An empty chunk with a true result would bring the loop no further.
            ASSERT_FALSE(chunk.empty());
            // Only the file's end may cut a line.
            if (joined.size() + chunk.size() < rest.size()) {
                ASSERT_EQ(chunk.back(), '\n') << blockSize;
            }
            joined += chunk;
        }
        EXPECT_EQ(joined, rest) << "block size " << blockSize;
        // The end of the file is lasting: asking again still gives false.
        EXPECT_FALSE(scanner.nextLines(chunk));
    }
}

// Under a longest-line limit the block grows up to it, and a line that reaches it is refused
// with its number, however the file is read, instead of growing the block without bound.
TEST(LineScanner, LineThatReachesTheLimitIsRefusedWithItsNumber) {
    TempDir dir;
    const std::size_t limit = 100;
    // The longest line accepted is one byte short of the limit: 99 bytes pass and 100 are refused,
    // the line end not counted.
    const std::string fits(limit - 1, 'x');
    const std::string path = Written(dir, "lines.txt",
                                     "a\n" + fits + "\n" + std::string(limit, 'y') + "\nz\n");
    // The limit also holds for a block of 4096 bytes, which could take the whole line without
    // growing.
    for (std::size_t blockSize : {1, 7, 64, 100, 4096}) {
        SCOPED_TRACE(blockSize);
        LineScanner scanner(blockSize, limit);
        ASSERT_TRUE(scanner.open(path));
        std::string_view line;
        ASSERT_TRUE(scanner.next(line));
        ASSERT_TRUE(scanner.next(line));
        EXPECT_EQ(line, fits);
        try {
            scanner.next(line);
            ADD_FAILURE() << "no error for a line of " << limit << " bytes";
        } catch (const LineTooLongError& error) {
            EXPECT_EQ(error.line(), 3);
            EXPECT_EQ(error.limit(), limit);
            EXPECT_EQ(std::string(error.what()),
                      "File " + path + ": line 3 is 100 bytes or longer");
        }
        // Chunks of lines are not counted: the line has no number then.
        ASSERT_TRUE(scanner.open(path));
        // Opening the same scanner again starts from the top of the file, even after an error was
        // thrown, so the long line is met a second time.
        std::string_view chunk;
        try {
            while (scanner.nextLines(chunk)) EXPECT_LE(chunk.size(), limit + 1);
            ADD_FAILURE() << "no error for a line of " << limit << " bytes";
        } catch (const LineTooLongError& error) {
            EXPECT_EQ(error.line(), 0);
        }
    }
}

TEST(LineScanner, MissingFileDoesNotOpenAndSaysWhy) {
    TempDir dir;
    LineScanner scanner;
    EXPECT_FALSE(scanner.open(dir.file("absent.txt")));
    // The error number is kept in the scanner, so a caller can still give the system's reason
    // after open has returned false.
    EXPECT_EQ(scanner.openError(), ENOENT);
}

TEST(TokenScanner, SplitsOnEveryWhiteSpaceCharacterAcrossLines) {
    TempDir dir;
    // Blocks of three bytes cut the text many times over. Runs of white space, the blank line
    // included, give no empty tokens, and the last token needs no white space after it.
    LineScanner lines(3);
    ASSERT_TRUE(lines.open(Written(dir, "tokens.txt", "  a\tbc\r\n\n d\v\fe \n f")));
    TokenScanner tokens(lines);
    std::vector<std::string> got;
    std::string_view token;
    while (tokens.next(token)) got.emplace_back(token);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "bc", "d", "e", "f"}));
}

}  // namespace
}  // namespace arraycnv
