/*
 * Reads a file through one buffer and hands out views of its lines, singly or many at once. Unread
 * bytes lie in [begin_, end_); when they hold no full line, refill moves them to the front and
 * reads more behind them through readSome, which also feeds the optional checksum. A view lasts
 * only until the next call, which may overwrite or replace the buffer.
 */
#include "store/text_scanner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/input_error.h"

namespace arraycnv {

// At least one byte, since doubling a capacity of zero would never make room.
LineScanner::LineScanner(std::size_t blockSize)
    : buffer_(new char[blockSize > 0 ? blockSize : 1]), capacity_(blockSize > 0 ? blockSize : 1) {}

LineScanner::~LineScanner() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineScanner::open(const std::string& path) {
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    begin_ = end_ = 0;
    eof_ = false;
    lineNumber_ = 0;
    checksum_.reset();
    bytesRead_ = 0;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

// Call after open and before the first line: bytes read earlier would be missing from the
// checksum, and ChecksumStream needs the size up front.
void LineScanner::checksumContent() {
    struct stat st {};
    const std::uint64_t size = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    checksum_.emplace(size);
}

// Reads on to the end of the file, so that size and checksum also cover lines not asked for; next
// and nextLines return false afterwards.
ContentDigest LineScanner::digest() {
    // The unread bytes go through the block, which the caller no longer needs.
    begin_ = end_ = 0;
    while (!eof_) readSome(buffer_.get(), capacity_);
    return ContentDigest{bytesRead_, checksum_ ? checksum_->finish() : 0};
}

bool LineScanner::next(std::string_view& line) {
    std::size_t searched = begin_;
    for (;;) {
        const char* base = buffer_.get();
        const void* found = std::memchr(base + searched, '\n', end_ - searched);
        std::size_t stop;
        if (found != nullptr) {
            stop = static_cast<std::size_t>(static_cast<const char*>(found) - base);
        } else if (eof_) {
            // A file ending in a newline has no further empty line; without that newline, the rest
            // counts as the last line.
            if (begin_ == end_) return false;
            stop = end_;
        } else {
            searched = end_ - begin_;  // refill moves the unfinished line to the block's start
            refill();
            continue;
        }
        std::size_t length = stop - begin_;
        if (length > 0 && base[begin_ + length - 1] == '\r') --length;
        line = std::string_view(base + begin_, length);
        begin_ = stop < end_ ? stop + 1 : end_;
        ++lineNumber_;
        return true;
    }
}

// Hands out all complete lines in the block at once, newlines and carriage returns kept, and does
// not advance lineNumber_.
bool LineScanner::nextLines(std::string_view& lines) {
    for (;;) {
        const char* base = buffer_.get();
        std::size_t stop = end_;
        while (stop > begin_ && base[stop - 1] != '\n') --stop;  // lines are short: a few steps
        if (stop == begin_ && eof_) stop = end_;
        if (stop > begin_) {
            lines = std::string_view(base + begin_, stop - begin_);
            begin_ = stop;
            return true;
        }
        if (eof_) return false;
        refill();
    }
}

void LineScanner::refill() {
    const std::size_t carried = end_ - begin_;
    // The read below must have room: with none it would return 0, which readSome takes for the end
    // of the file.
    if (carried == capacity_) {
        // A line longer than the block: double the block rather than cut the line.
        std::unique_ptr<char[]> larger(new char[capacity_ * 2]);
        std::memcpy(larger.get(), buffer_.get() + begin_, carried);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    } else if (begin_ > 0 && carried > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, carried);
    }
    begin_ = 0;
    end_ = carried + readSome(buffer_.get() + carried, capacity_ - carried);
}

std::size_t LineScanner::readSome(char* into, std::size_t room) {
    for (;;) {
        const ssize_t got = ::read(fd_, into, room);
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
        // A signal that interrupts the read is no failure; the loop tries again.
        if (errno != EINTR)
            throw InputError("File " + path_ + " could not be read: " + std::strerror(errno));
    }
}

std::string QuoteToken(std::string_view token) {
    constexpr std::size_t kShown = 40;
    std::string quoted = "'";
    quoted.append(token.substr(0, kShown));
    if (token.size() > kShown) quoted.append("...");
    quoted.push_back('\'');
    return quoted;
}

}  // namespace arraycnv
