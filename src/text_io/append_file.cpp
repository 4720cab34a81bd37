#include "text_io/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "text_io/input_error.h"

namespace arraycnv {

bool CanAppendTo(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

void AppendToFile(const std::string& path, const std::string& text) {
    if (text.empty()) return;
    // A file size limit must surface as a failed write, not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0)
        throw InputError("Results file " + path +
                         " could not be opened for appending: " + std::strerror(errno));
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    std::size_t done = 0;
    int error = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Rows already in the file stay whole: a write cut short is taken back entirely. Only a
    // regular file can be cut back (not /dev/full, say); the write's own error is the one told.
    const bool cutBack = error == 0 || !sized || !S_ISREG(before.st_mode) ||
                         ::ftruncate(fd, before.st_size) == 0;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0)
        throw InputError("Could not write to results file " + path + ": " + std::strerror(error) +
                         (cutBack ? "" : " (its last row may be incomplete)"));
}

}  // namespace arraycnv
