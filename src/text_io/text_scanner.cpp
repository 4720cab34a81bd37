/*
 * Keeps one block of bytes in which begin_ to end_ is read but not yet handed out. next() and
 * nextLines() serve views from that range and call refill() when it holds no complete line;
 * refill() makes room and readSome() fetches bytes from the file or the source, counting and
 * hashing them on the way. Because refilling moves or replaces the block, earlier views do not
 * survive a later call.
 */
#include "text_io/text_scanner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text_io/input_error.h"

namespace arraycnv {

namespace {

std::size_t FirstCapacity(std::size_t blockSize, std::size_t maxLineLength) {
    const std::size_t capped = maxLineLength != 0 ? std::min(blockSize, maxLineLength) : blockSize;
    // A block of 0 bytes could never grow by doubling, and a read into no room would look like the
    // end of the file.
    return capped > 0 ? capped : 1;
}

}  // namespace

LineTooLongError::LineTooLongError(const std::string& path, long line, std::size_t limit)
    : InputError("File " + path + ": " +
                 (line > 0 ? "line " + std::to_string(line) : std::string("a line")) + " is " +
                 std::to_string(limit) + " bytes or longer"),
      line_(line),
      limit_(limit) {}

LineScanner::LineScanner(std::size_t blockSize, std::size_t maxLineLength)
    : buffer_(new char[FirstCapacity(blockSize, maxLineLength)]),
      capacity_(FirstCapacity(blockSize, maxLineLength)),
      maxLineLength_(maxLineLength) {}

LineScanner::~LineScanner() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineScanner::open(const std::string& path) {
    // Resetting first means a failed open leaves nothing of the previous file behind.
    restart(path);
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    openError_ = fd_ >= 0 ? 0 : errno;
    return fd_ >= 0;
}

void LineScanner::open(std::unique_ptr<ByteSource> source, const std::string& path) {
    restart(path);
    source_ = std::move(source);
    openError_ = 0;
}

// The block keeps the size it has grown to, so one scanner can read many files without allocating
// again.
void LineScanner::restart(const std::string& path) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    source_.reset();
    path_ = path;
    begin_ = end_ = 0;
    eof_ = false;
    lineNumber_ = 0;
    checksum_.reset();
    bytesRead_ = 0;
    countingLines_ = true;
}

void LineScanner::checksumContent() {
    struct stat st {};
    // With a ByteSource there is no descriptor, so fstat fails and the size passed on is 0.
    const std::uint64_t size = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    checksum_.emplace(size);
}

ContentDigest LineScanner::digest() {
    // The unread bytes go through the block, which the caller no longer needs.
    begin_ = end_ = 0;
    while (!eof_) readSome(buffer_.get(), capacity_);
    // The byte count is kept in any case; without checksumContent() the checksum is reported as 0.
    return ContentDigest{bytesRead_, checksum_ ? checksum_->finish() : 0};
}

bool LineScanner::next(std::string_view& line) {
    // Bytes before this offset are known to hold no line end, so a line that takes several refills
    // is searched only once.
    std::size_t searched = begin_;
    for (;;) {
        const char* base = buffer_.get();
        const void* found = std::memchr(base + searched, '\n', end_ - searched);
        std::size_t stop;
        if (found != nullptr) {
            stop = static_cast<std::size_t>(static_cast<const char*>(found) - base);
        } else if (eof_) {
            if (begin_ == end_) return false;
            stop = end_;
        } else {
            // Must be worked out before refill() changes both offsets: with 900 and 1000, the 100
            // carried bytes land at the start and the search goes on at 100.
            searched = end_ - begin_;  // refill moves the unfinished line to the block's start
            refill();
            continue;
        }
        std::size_t length = stop - begin_;
        if (length > 0 && base[begin_ + length - 1] == '\r') --length;
        line = std::string_view(base + begin_, length);
        // Steps over the line end if there was one; a last line without it simply uses up the
        // block.
        begin_ = stop < end_ ? stop + 1 : end_;
        ++lineNumber_;
        return true;
    }
}

bool LineScanner::nextLines(std::string_view& lines) {
    for (;;) {
        const char* base = buffer_.get();
        std::size_t stop = end_;
        while (stop > begin_ && base[stop - 1] != '\n') --stop;  // lines are short: a few steps
        // At the end of the file a tail without a line end is handed out as it is.
        if (stop == begin_ && eof_) stop = end_;
        if (stop > begin_) {
            lines = std::string_view(base + begin_, stop - begin_);
            begin_ = stop;
            countingLines_ = false;
            return true;
        }
        if (eof_) return false;
        refill();
    }
}

// Called when the unread bytes hold no complete line. They end up at the start of the block with
// at least one free byte behind them, since a full block grows first; a read of 0 therefore really
// means the end.
void LineScanner::refill() {
    const std::size_t carried = end_ - begin_;
    // With a limit of 100 and a block of 64, a full block grows to 100, not 128. If those 100
    // bytes still hold no line end, the next call throws; a line of 99 bytes and its line end just
    // fit.
    if (carried == capacity_) {
        // A line longer than the block: double the block rather than cut the line, up to the
        // longest line allowed.
        if (maxLineLength_ != 0 && capacity_ >= maxLineLength_)
            throw LineTooLongError(path_, countingLines_ ? lineNumber_ + 1 : 0, maxLineLength_);
        std::size_t larger = capacity_ * 2;
        if (maxLineLength_ != 0) larger = std::min(larger, maxLineLength_);
        std::unique_ptr<char[]> grown(new char[larger]);
        std::memcpy(grown.get(), buffer_.get() + begin_, carried);
        buffer_ = std::move(grown);
        capacity_ = larger;
    } else if (begin_ > 0 && carried > 0) {
        // The old and new places may overlap, which memcpy does not allow.
        std::memmove(buffer_.get(), buffer_.get() + begin_, carried);
    }
    begin_ = 0;
    end_ = carried + readSome(buffer_.get() + carried, capacity_ - carried);
}

// Returns after one successful read, which may fill less than room. A read interrupted by a signal
// is tried again rather than reported.
std::size_t LineScanner::readSome(char* into, std::size_t room) {
    for (;;) {
        const ssize_t got = source_ ? static_cast<ssize_t>(source_->read(into, room))
                                    : ::read(fd_, into, room);
        if (got > 0) {
            const auto n = static_cast<std::size_t>(got);
            bytesRead_ += n;
            if (checksum_) checksum_->add(reinterpret_cast<const unsigned char*>(into), n);
            return n;
        }
        if (got == 0) {
            eof_ = true;
            return 0;
        }
        if (errno != EINTR)
            throw InputError("File " + path_ + " could not be read: " + std::strerror(errno));
    }
}

std::string QuoteToken(std::string_view token) {
    constexpr std::size_t kShown = 40;
    std::string quoted = "'";
    quoted.append(token.substr(0, kShown));
    // A token of exactly 40 bytes is shown whole, without the dots.
    if (token.size() > kShown) quoted.append("...");
    quoted.push_back('\'');
    return quoted;
}

}  // namespace arraycnv
