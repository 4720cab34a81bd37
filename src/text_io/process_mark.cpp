/*
 * Builds the mark of the running process and takes such marks apart again. MarkedProcess compares
 * against a host name in the cleaned form HostName gives, and its result is what ProcessIsGone can
 * check.
 */
#include "text_io/process_mark.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace arraycnv {
namespace {

bool AllDigits(std::string_view text) {
    // Nine digits at most fit a 32-bit number, so the conversion in MarkedProcess cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
    std::string host(name);
    for (char& c : host) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return host;
}

std::string ProcessMark() {
    return HostName() + "-" + std::to_string(static_cast<long long>(::getpid()));
}

pid_t MarkedProcess(std::string_view mark, const std::string& host) {
    std::string_view pid = mark;
    // Host names may hold dashes themselves: node-a-4711 splits into node-a and 4711.
    const std::size_t dash = mark.rfind('-');
    if (dash != std::string_view::npos) {
        if (mark.substr(0, dash) != host) return 0;
        pid = mark.substr(dash + 1);
    }
    return AllDigits(pid) ? static_cast<pid_t>(std::stol(std::string(pid))) : 0;
}

// Signal 0 delivers nothing and only checks the target. EPERM means the process exists under
// another user, so only ESRCH counts as gone.
bool ProcessIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace arraycnv
