#ifndef ARRAYCNV_APP_CAPTURED_STREAMS_H
#define ARRAYCNV_APP_CAPTURED_STREAMS_H

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace arraycnv {

// A piece of text bound for standard error or standard output.
struct StreamPiece {
    bool toOut;
    std::string text;
};

// Stands in for standard error and standard output while a sample runs on a worker: keeps
// what is written to either as one sequence of pieces, so that the two streams can later be
// written in the order a single-threaded run interleaves them (which shows when both go to
// one file).
class CapturedStreams {
public:
    CapturedStreams() = default;
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

    std::ostream& err() { return err_; }
    std::ostream& out() { return out_; }
    std::vector<StreamPiece> take() { return std::move(pieces_); }

private:
    class Sink : public std::streambuf {
    public:
        Sink(std::vector<StreamPiece>& pieces, bool toOut) : pieces_(pieces), toOut_(toOut) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;

    private:
        std::vector<StreamPiece>& pieces_;
        bool toOut_;
    };

    std::vector<StreamPiece> pieces_;
    Sink errSink_{pieces_, false};
    Sink outSink_{pieces_, true};
    std::ostream err_{&errSink_};
    std::ostream out_{&outSink_};
};

// Writes the pieces in order, each to its stream with a flush.
void WritePieces(const std::vector<StreamPiece>& pieces, std::ostream& err, std::ostream& out);

}  // namespace arraycnv

#endif
