/*
 * Turns lost output into a failing exit status: an oversized write returns an error, and the last
 * flush checks both streams.
 */
#include "tool/standard_streams.h"

#include <csignal>
#include <cstdio>
#include <iostream>

namespace arraycnv {

void ReportFileSizeLimitAsError() { std::signal(SIGXFSZ, SIG_IGN); }

int FinishStandardStreams(int status, const std::string& failureMessage) {
    // std::cout goes first, since it may hand its text on to stdout's buffer.
    std::cout.flush();
    const bool outWritten = std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && std::cout;
    if (!outWritten) std::cerr << failureMessage << std::endl;
    std::cerr.flush();
    const bool errWritten = std::fflush(stderr) == 0 && std::ferror(stderr) == 0 && std::cerr;
    return outWritten && errWritten ? status : 1;
}

}  // namespace arraycnv
