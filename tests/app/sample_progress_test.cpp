/*
 * Checks the progress display at three levels: the text of one line, the exact bytes
 * SampleProgress writes to two string streams under a hand-set clock, and the output of the built
 * caller. The last level runs the same command with standard error on a pseudo-terminal and again
 * through RunCommand. The quality lines of both runs must match, while the counting line may
 * appear only on the terminal.
 */
#include "app/sample_progress.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sstream>

#include "support/test_files.h"
#include "support/tiny_reference.h"

namespace arraycnv {
namespace {

TEST(SampleProgressLine, CountRateAndTimeLeft) {
    struct Case {
        int done, total;
        double seconds;
        const char* line;
    };
    // Time left is the time per finished sample times the samples to go: 12 in 36 s is 3 s each,
    // so 18 more take 54 s. With nothing done or no time elapsed there is no rate, and the line
    // ends after the count. 999 samples at 7.5 s make 7492.5 s, shown as 2:04:53.
    const Case cases[] = {
        {0, 30, 5, "0 of 30 samples"},
        {3, 30, 0, "3 of 30 samples"},
        {12, 30, 36, "12 of 30 samples, 20.0 per minute, 0:54 left"},
        {1, 1000, 7.5, "1 of 1000 samples, 8.0 per minute, 2:04:53 left"},
        {30, 30, 90, "30 of 30 samples, 20.0 per minute, 0:00 left"},
    };
    for (const Case& c : cases) EXPECT_EQ(SampleProgressLine(c.done, c.total, c.seconds), c.line);
}

// The line is redrawn in place and padded over a longer one; standard output and the messages
// of a sample not read go above it, the messages of a sample read do not show.
TEST(SampleProgress, RedrawsOneLineWithWhatMustBeSeenAboveIt) {
    std::ostringstream err, out;
    // The lambda captures this by reference, so each assignment moves the clock. Elapsed time
    // counts from construction at 100; the second sample comes at 70 s, giving 2 / 70 * 60 = 1.7
    // per minute.
    double now = 100;
    {
        SampleProgress progress(3, err, out, [&] { return now; });
        now = 160;
        progress.sampleDone(
            {{false, "\nReading File:... 1 ... a.txt...Done."}, {true, "A\t0\t0.1\n"}}, true);
        now = 170;
        progress.sampleDone({{false, "\nReading File:... 2 ... b.txt"},
                             {false, "Intensity file b.txt could not be opened\n"}},
                            false);
    }
    const std::string first = "0 of 3 samples";
    const std::string second = "1 of 3 samples, 1.0 per minute, 2:00 left";
    const std::string third = "2 of 3 samples, 1.7 per minute, 0:35 left";
    // An old line is erased by a return, as many spaces as it had characters, and a return; the
    // next line brings its own, hence two in a row. The message's leading newline is dropped and
    // its missing final one supplied.
    EXPECT_EQ(err.str(), "\n\r" + first + "\r" + std::string(first.size(), ' ') + "\r\r" + second +
                             "\r" + std::string(second.size(), ' ') + "\r" +
                             "Reading File:... 2 ... b.txt\n" +
                             "Intensity file b.txt could not be opened\n\r" + third + "\n");
    EXPECT_EQ(out.str(), "A\t0\t0.1\n");
}

// Output of a child whose standard error is a terminal (standard output: a file).
std::string StandardErrorOnTerminal(const std::string& command, const std::string& dir,
                                    int& status) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "openpty failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        ::dup2(slave, STDERR_FILENO);
        ::close(slave);
        // exec puts the command in the shell's place, so waitpid reports the command's own exit or
        // signal.
        const std::string full = "cd '" + dir + "' && exec " + command + " >stdout.txt";
        ::execl("/bin/sh", "sh", "-c", full.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(slave);
    std::string text;
    char buffer[4096];
    // Drain the terminal before waiting: a child that fills its buffer blocks until it is read.
    // The parent's copy of the slave must be closed by now, or the read would never end.
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;  // EIO once the child has closed the terminal
    }
    ::close(master);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    // A child killed by a signal has no exit code; -1 cannot be mistaken for one.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

TEST(SampleProgress, CallerShowsOneLineOnATerminalAndEveryMessageInALog) {
    testing::TempDir dir;
    const std::vector<int> markers = {60, 40};
    testing::WriteTinyReference(dir.path(), markers);
    std::string list;
    for (int i = 0; i < 3; ++i) {
        testing::WriteFile(dir.file("s" + std::to_string(i) + ".txt"),
                           testing::TinySampleFile(markers, {}, 7 + i));
        list += "s" + std::to_string(i) + ".txt S" + std::to_string(i) + "\n";
    }
    // This file is never written. The failed sample still counts as done, so the display reaches 4
    // of 4.
    list += "absent.txt SX\n";
    testing::WriteFile(dir.file("list.txt"), list);
    const std::string command = std::string(ARRAYCNV_BIN_DIR) +
                                "/arraycnv --callcnv --filelist list.txt --outfile calls.txt";
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(threads);
        int status = 0;
        const std::string shown = StandardErrorOnTerminal(command + " --threads " + threads,
                                                          dir.path(), status);
        EXPECT_EQ(status, 1);  // a sample was not read
        EXPECT_NE(shown.find("\r4 of 4 samples, "), std::string::npos) << shown;
        EXPECT_NE(shown.find("Intensity file absent.txt could not be opened"), std::string::npos)
            << shown;
        EXPECT_EQ(shown.find("Reading File:... 1 "), std::string::npos) << shown;
        EXPECT_NE(shown.find("CNV results saved to file: calls.txt"), std::string::npos) << shown;
        const std::string quality = testing::ReadFile(dir.file("stdout.txt"));
        EXPECT_EQ(quality.substr(0, 3), "S0\t");
        const testing::CommandResult logged = testing::RunCommand(command + " --threads " + threads,
                                                                  dir.path());
        EXPECT_EQ(logged.out, quality);
        EXPECT_NE(logged.err.find("Reading File:... 1 ... s0.txt"), std::string::npos);
        EXPECT_EQ(logged.err.find(" samples"), std::string::npos) << logged.err;
    }
}

}  // namespace
}  // namespace arraycnv
