#ifndef ARRAYCNV_APP_SAMPLE_PROGRESS_H
#define ARRAYCNV_APP_SAMPLE_PROGRESS_H

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/captured_streams.h"

namespace arraycnv {

// The progress of a run as one line: "12 of 30 samples, 20.5 per minute, 0:52 left" (rate and
// time left once a sample is done and elapsed is positive).
std::string SampleProgressLine(int done, int total, double elapsedSeconds);

// The run's progress on a terminal, in place of each sample's messages: one line on err,
// redrawn after every sample. What a sample writes to standard output, and the messages of a
// sample that could not be read, are written above it.
class SampleProgress {
public:
    using Clock = std::function<double()>;  // seconds since some fixed moment

    SampleProgress(int total, std::ostream& err, std::ostream& out, Clock clock = SteadySeconds);
    // Ends the line, so that later messages start below it.
    ~SampleProgress();
    SampleProgress(const SampleProgress&) = delete;
    SampleProgress& operator=(const SampleProgress&) = delete;

    // Writes one finished sample's pieces (all of standard output; standard error only when
    // read is false) and counts the sample done.
    void sampleDone(const std::vector<StreamPiece>& pieces, bool read);

    static double SteadySeconds();

private:
    void draw();
    void erase();

    int total_;
    int done_ = 0;
    std::ostream& err_;
    std::ostream& out_;
    Clock clock_;
    double start_;
    std::size_t drawnWidth_ = 0;
};

}  // namespace arraycnv

#endif
