#include "tool/progress_bar.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_files.h"

namespace arraycnv {
namespace {

// What fn writes to standard error, which goes to a file meanwhile (not a terminal, so the
// bars write log lines).
template <typename Fn>
std::vector<std::string> StandardErrorLines(Fn fn) {
    testing::TempDir dir;
    const std::string path = dir.file("stderr");
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    std::FILE* file = std::fopen(path.c_str(), "w");
    ::dup2(::fileno(file), STDERR_FILENO);
    fn();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::fclose(file);
    std::vector<std::string> lines;
    std::istringstream in(testing::ReadFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Four threads advance one bar of 1000 items: a log gets one line per tenth, in order, with
// the time left, and one final line with the time taken; never a second 100% line.
TEST(ProgressBar, LogGetsOneLinePerTenthFromAnyThread) {
    const std::vector<std::string> lines = StandardErrorLines([] {
        ProgressBar bar("null samples", 1000, true);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (int k = 0; k < 250; ++k) bar.advance();
            });
        for (std::thread& t : threads) t.join();
        bar.finish();
        bar.finish();
    });
    ASSERT_EQ(lines.size(), 11u);
    for (int tenth = 0; tenth < 10; ++tenth) {
        const double percent = std::stod(lines[tenth].substr(lines[tenth].find(']') + 1));
        EXPECT_EQ(static_cast<int>(percent / 10), tenth) << lines[tenth];
        // Time left at the pace so far, once some work is done.
        if (tenth > 0) {
            EXPECT_TRUE(std::regex_search(lines[tenth], std::regex(" [0-9]+:[0-5][0-9] left$")))
                << lines[tenth];
        }
    }
    EXPECT_EQ(lines[10].rfind("null samples [########################################] 100.0% "
                              "1000/1000 ",
                              0),
              0u)
        << lines[10];
    EXPECT_EQ(lines[10].substr(lines[10].size() - 2), " s");
}

TEST(ProgressBar, BytesOfUnknownTotalsAndSilentBars) {
    const std::vector<std::string> lines = StandardErrorLines([] {
        ProgressBar pipe("Splitting -", -1, true, ProgressUnit::kBytes);
        pipe.update(std::int64_t{3} << 20);
        pipe.finish(std::int64_t{5} << 20);
        ProgressBar quiet("quiet", 10, false);
        quiet.advance(5);
        quiet.finish();
        ProgressBar failed("failed step", 10, true);
        failed.advance(2);
    });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Splitting - 3 MiB read");
    EXPECT_EQ(lines[1].rfind("Splitting - 5 MiB read ", 0), 0u) << lines[1];
    // A bar left unfinished (its step failed) never claims completion.
    EXPECT_EQ(lines[2].rfind("failed step [########", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(" 2/10"), std::string::npos) << lines[2];
}

}  // namespace
}  // namespace arraycnv
