/*
 * Keeps a small table of mapped address ranges and a SIGBUS handler that looks the faulting
 * address up in it. GuardMapping fills a free slot, message text included, because the handler may
 * neither allocate nor lock; ReleaseMapping frees it. The mutex serialises these two, while the
 * handler learns from the atomic begin whether a slot is ready.
 */
#include "text_io/mapping_guard.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace arraycnv {
namespace {

constexpr int kGuards = 8;
constexpr std::size_t kMessageBytes = 4096;

// Read by the signal handler, so kept in plain static storage: a slot is in use once its
// begin is non-zero, and its message is complete before begin is published.
struct Guard {
    std::atomic<std::uintptr_t> begin{0};
    std::uintptr_t end = 0;
    char message[kMessageBytes];
    std::size_t messageSize = 0;
};

Guard guards[kGuards];
std::mutex guardsMutex;
bool handlerInstalled = false;

// Uses only write, which is allowed in a signal handler where stdio is not; an error ends it
// quietly, as the process is about to exit.
void WriteAll(const char* text, std::size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(STDERR_FILENO, text, n);
        if (done <= 0) return;
        text += done;
        n -= static_cast<std::size_t>(done);
    }
}

void OnBusError(int signal, siginfo_t* info, void*) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (const Guard& guard : guards) {
        const std::uintptr_t begin = guard.begin.load(std::memory_order_acquire);
        if (begin != 0 && address >= begin && address < guard.end) {
            WriteAll(guard.message, guard.messageSize);
            ::_exit(1);
        }
    }
    // Not ours: the default action, at once on return when the fault repeats.
    ::signal(signal, SIG_DFL);
}

}  // namespace

bool GuardMapping(const void* data, std::size_t size, const std::string& what,
                  const std::string& path) {
    const std::lock_guard<std::mutex> lock(guardsMutex);
    // Installed once, with the first guard; a failed attempt is repeated on the next call.
    if (!handlerInstalled) {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        if (::sigaction(SIGBUS, &action, nullptr) != 0) return false;
        handlerInstalled = true;
    }
    for (Guard& guard : guards) {
        if (guard.begin.load(std::memory_order_relaxed) != 0) continue;
        const std::string message = "\n" + what + " " + path +
                                    " changed while in use; the run stopped.\n";
        guard.messageSize = std::min(message.size(), kMessageBytes);
        std::memcpy(guard.message, message.data(), guard.messageSize);
        guard.end = reinterpret_cast<std::uintptr_t>(data) + size;
        // Stored last with release order, paired with the handler's acquire load: a handler that
        // sees this begin also sees the end and message written above.
        guard.begin.store(reinterpret_cast<std::uintptr_t>(data), std::memory_order_release);
        return true;
    }
    return false;
}

// Call it before unmapping: the address range could be reused, and a fault there would be told
// under the old file's name.
void ReleaseMapping(const void* data) {
    const std::lock_guard<std::mutex> lock(guardsMutex);
    for (Guard& guard : guards)
        if (guard.begin.load(std::memory_order_relaxed) == reinterpret_cast<std::uintptr_t>(data))
            guard.begin.store(0, std::memory_order_release);
}

}  // namespace arraycnv
