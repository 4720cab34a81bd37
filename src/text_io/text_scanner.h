#ifndef ARRAYCNV_TEXT_IO_TEXT_SCANNER_H
#define ARRAYCNV_TEXT_IO_TEXT_SCANNER_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text_io/checksum.h"
#include "text_io/input_error.h"

namespace arraycnv {

// White space of every text input: space, \t, \n, \v, \f and \r (so CRLF files read alike).
inline bool IsSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

// Decimal digit.
inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// A line of at least a LineScanner's longest-line limit: thrown instead of growing the block
// without bound (a file without line ends would otherwise be held whole in memory).
class LineTooLongError : public InputError {
public:
    // line: 1-based number of the line, or 0 when the scanner was handing out chunks of lines
    // and did not count them.
    LineTooLongError(const std::string& path, long line, std::size_t limit);

    long line() const { return line_; }
    std::size_t limit() const { return limit_; }

private:
    long line_;
    std::size_t limit_;
};

// Bytes for a LineScanner from somewhere other than a file it opens itself: a decompressing
// stream, standard input.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to room bytes into `into`; 0 at the end. Throws InputError when reading fails.
    virtual std::size_t read(char* into, std::size_t room) = 0;
};

// Reads a file in large blocks and hands out its lines as views into the block, without the
// '\n' and without one trailing '\r'. A line cut by a block boundary is carried over (the
// block grows for a line longer than itself); a last line without '\n' is still a line.
class LineScanner {
public:
    static constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 20;

    // maxLineLength, when not 0, bounds the block: a line of that many bytes or more (its
    // line end not counted) throws LineTooLongError, and blocks start no larger than it.
    explicit LineScanner(std::size_t blockSize = kDefaultBlockSize, std::size_t maxLineLength = 0);
    ~LineScanner();
    LineScanner(const LineScanner&) = delete;
    LineScanner& operator=(const LineScanner&) = delete;

    // Opens path for reading; false when it cannot be opened, with openError() telling why.
    bool open(const std::string& path);

    // Reads source instead of a file; path names it in messages.
    void open(std::unique_ptr<ByteSource> source, const std::string& path);

    // The errno of the last failed open().
    int openError() const { return openError_; }

    // The next line, valid until the following call; false at end of file. Throws InputError
    // naming the file when reading fails.
    bool next(std::string_view& line);

    // For callers that split lines themselves: all whole lines left in the block, from the
    // next unread byte to just after the block's last '\n' (at the end of the file, to its
    // end), valid until the following call; false at end of file. Lines are not split, their
    // '\r' is kept, and they are not counted in lineNumber(). Throws like next().
    bool nextLines(std::string_view& lines);

    // Number of lines handed out so far (1-based number of the current line).
    long lineNumber() const { return lineNumber_; }

    // Checksums every byte read from the file; call right after open(). The checksum costs
    // little more than the read itself, as each block is hashed while it is in the cache.
    void checksumContent();

    // Size and checksum of the whole file (after checksumContent()): reads what the caller
    // left unread, after which no line is left. Throws like next().
    ContentDigest digest();

private:
    // Forgets the file or source being read, and what was read of it.
    void restart(const std::string& path);
    void refill();
    std::size_t readSome(char* into, std::size_t room);

    std::string path_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t maxLineLength_;  // 0: no limit
    std::size_t begin_ = 0;      // first unread byte
    std::size_t end_ = 0;        // end of the bytes read so far
    int fd_ = -1;
    std::unique_ptr<ByteSource> source_;  // read instead of fd_ when set
    bool eof_ = false;
    long lineNumber_ = 0;
    std::optional<ChecksumStream> checksum_;
    std::uint64_t bytesRead_ = 0;
    bool countingLines_ = true;  // false once nextLines() has handed out lines uncounted
    int openError_ = 0;
};

// Splits the lines of a LineScanner into white-space separated tokens, across line ends.
class TokenScanner {
public:
    explicit TokenScanner(LineScanner& lines) : lines_(lines) {}

    // The next token, valid until the scanner moves to another line; false at end of file.
    bool next(std::string_view& token) {
        for (;;) {
            std::size_t i = 0;
            while (i < rest_.size() && IsSpace(rest_[i])) ++i;
            if (i < rest_.size()) {
                std::size_t j = i + 1;
                while (j < rest_.size() && !IsSpace(rest_[j])) ++j;
                token = rest_.substr(i, j - i);
                rest_.remove_prefix(j);
                return true;
            }
            if (!lines_.next(rest_)) return false;
        }
    }

    // Line number of the last token handed out.
    long lineNumber() const { return lines_.lineNumber(); }

private:
    LineScanner& lines_;
    std::string_view rest_;
};

// Quotes a token for an error message, clipped to 40 characters.
std::string QuoteToken(std::string_view token);

}  // namespace arraycnv

#endif
