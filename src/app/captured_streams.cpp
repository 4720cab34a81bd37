/*
 * Records text written to two streams as one ordered list of pieces, merging consecutive writes to
 * the same stream, and later replays the list onto real streams.
 */
#include "app/captured_streams.h"

namespace arraycnv {

CapturedStreams::Sink::int_type CapturedStreams::Sink::overflow(int_type c) {
    // Eof carries no character to store; not_eof turns it into a value that signals success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize CapturedStreams::Sink::xsputn(const char* s, std::streamsize n) {
    if (n <= 0) return 0;
    // A new piece starts only when the stream changes: err, err, out gives two pieces.
    if (pieces_.empty() || pieces_.back().toOut != toOut_) pieces_.push_back({toOut_, {}});
    pieces_.back().text.append(s, static_cast<std::size_t>(n));
    return n;
}

void WritePieces(const std::vector<StreamPiece>& pieces, std::ostream& err, std::ostream& out) {
    for (const StreamPiece& piece : pieces) (piece.toOut ? out : err) << piece.text << std::flush;
}

}  // namespace arraycnv
