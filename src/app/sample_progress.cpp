/*
 * Keeps one status line at the bottom of a terminal and lets finished samples' text scroll above
 * it. Each finished sample clears the line if it has text to show, writes that text, raises the
 * count and draws again. The remembered width of the last drawing lets both clearing and redrawing
 * cover old characters.
 */
#include "app/sample_progress.h"

#include <cstdio>

#include "tool/time_left.h"

namespace arraycnv {

std::string SampleProgressLine(int done, int total, double elapsedSeconds) {
    std::string line = std::to_string(done) + " of " + std::to_string(total) + " samples";
    // Guards the division and the estimate; 12 samples in 36 seconds give 12 * 60 / 36 = 20.0 per
    // minute.
    if (done > 0 && elapsedSeconds > 0) {
        char rate[48];
        std::snprintf(rate, sizeof rate, ", %.1f per minute", done * 60.0 / elapsedSeconds);
        line += rate;
        line += ", " + ClockText(SecondsLeft(elapsedSeconds, done, total)) + " left";
    }
    return line;
}

double SampleProgress::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// start_ calls clock_, so clock_ must stay declared before it in the class.
SampleProgress::SampleProgress(int total, std::ostream& err, std::ostream& out, Clock clock)
    : total_(total), err_(err), out_(out), clock_(std::move(clock)), start_(clock_()) {
    // The loading messages before end without a line end.
    err_ << '\n';
    draw();
}

SampleProgress::~SampleProgress() { err_ << '\n' << std::flush; }

void SampleProgress::sampleDone(const std::vector<StreamPiece>& pieces, bool read) {
    bool erased = false;
    for (const StreamPiece& piece : pieces) {
        if (!piece.toOut && read) continue;
        // Cleared once, before the first piece shown; clearing again could blank text just
        // written.
        if (!erased) erase();
        erased = true;
        if (piece.toOut) {
            out_ << piece.text << std::flush;
            continue;
        }
        // A sample's messages start with a line end, which the cleared line does not need.
        const std::size_t start = piece.text.find_first_not_of('\n');
        if (start == std::string::npos) continue;
        err_ << piece.text.substr(start);
        if (piece.text.back() != '\n') err_ << '\n';
        err_ << std::flush;
    }
    ++done_;
    draw();
}

void SampleProgress::erase() {
    err_ << '\r' << std::string(drawnWidth_, ' ') << '\r' << std::flush;
    drawnWidth_ = 0;
}

void SampleProgress::draw() {
    std::string line = SampleProgressLine(done_, total_, clock_() - start_);
    const std::size_t width = line.size();
    // A carriage return erases nothing: going from 40 to 38 characters needs two spaces to hide
    // the old tail.
    if (width < drawnWidth_) line.append(drawnWidth_ - width, ' ');
    drawnWidth_ = width;
    err_ << '\r' << line << std::flush;
}

}  // namespace arraycnv
