/*
 * Turns fitted tails into p-values and keeps the tails in a small tab-separated text file. Writing
 * builds the whole text first and sends it out in one call; reading loads the whole file and hands
 * it to the parser, which needs no file itself. Both directions count from firstMinLength, so a
 * file read with another value than it was written with is refused at its first tail line. The
 * excess sum and count are not written and come back as zero.
 */
#include "reference_folder/score_tail.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "text_io/input_error.h"
#include "text_io/write_failure.h"
#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

constexpr const char* kHeader = "# minimum_length\tfitted\tthreshold\tthreshold_p\tscale\n";

// An int takes at most 11 characters, sign included. to_chars writes no terminator, so the append
// ends at the pointer it returns.
void AppendInteger(std::string& out, int value) {
    char buffer[16];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

// Needs a nonzero scale, so it suits fitted tails only. With threshold 20, threshold p 0.01 and
// scale 2, a score of 24 gives 0.01 * exp(-2), about 0.00135.
double TailP(const ScoreTail& tail, double score) {
    return std::max(kTailPFloor,
                    tail.thresholdP * std::exp(-(score - tail.threshold) / tail.scale));
}

std::string ScoreTailText(const std::vector<ScoreTail>& tails, int firstMinLength) {
    std::string text = kHeader;
    for (std::size_t k = 0; k < tails.size(); ++k) {
        const ScoreTail& tail = tails[k];
        AppendInteger(text, firstMinLength + static_cast<int>(k));
        text += tail.fitted ? "\t1\t" : "\t0\t";
        AppendShortestDouble(text, tail.threshold);
        text += '\t';
        AppendShortestDouble(text, tail.thresholdP);
        text += '\t';
        AppendShortestDouble(text, tail.scale);
        text += '\n';
    }
    return text;
}

void WriteScoreTailFile(const std::string& path, const std::vector<ScoreTail>& tails,
                        int firstMinLength) {
    const std::string text = ScoreTailText(tails, firstMinLength);
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw WriteFailure("Score tail file", path);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first in the test so that the file is closed even after a short write; it also
    // reports buffered text that could not be flushed.
    if (std::fclose(f) != 0 || !written) throw WriteFailure("Score tail file", path);
}

std::vector<ScoreTail> ParseScoreTails(std::string_view text, const std::string& path,
                                       int firstMinLength) {
    std::vector<ScoreTail> tails;
    std::vector<std::string_view> fields;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line end is taken whole, and the text is then empty, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // Without this, a CRLF file would leave the carriage return on the scale field, and its
        // blank lines would not count as empty.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const std::string& why) {
            throw InputError("Score tail file " + path + " line " + std::to_string(lineNumber) +
                             ": " + why);
        };
        SplitTabs(line, fields);
        if (fields.size() != 5)
            fail(
                "expected 5 tab-separated fields (minimum length, fitted, threshold, "
                "threshold p, scale), found " +
                std::to_string(fields.size()));
        // Only accepted tails advance the expected length, so comments and blank lines may stand
        // anywhere. With firstMinLength 3 the tail lines must start 3, 4, 5; a gap or a repeat is
        // refused.
        const int expectedLength = firstMinLength + static_cast<int>(tails.size());
        int minLength = 0;
        if (!ParseInt(fields[0], minLength) || minLength != expectedLength)
            fail("the minimum length should be " + std::to_string(expectedLength));
        ScoreTail tail;
        if (fields[1] != "0" && fields[1] != "1") fail("fitted must be 0 or 1");
        tail.fitted = fields[1] == "1";
        if (!ParseDouble(fields[2], tail.threshold) || !ParseDouble(fields[3], tail.thresholdP) ||
            !ParseDouble(fields[4], tail.scale) || !std::isfinite(tail.threshold) ||
            !std::isfinite(tail.thresholdP) || !std::isfinite(tail.scale))
            fail("threshold, threshold p and scale must be finite numbers");
        // An unfitted tail may carry any finite numbers, such as the default scale 0.
        if (tail.fitted && !(tail.scale > 0.0 && tail.thresholdP > 0.0 && tail.thresholdP <= 1.0))
            fail("a fitted tail needs a scale above 0 and a threshold p in (0, 1]");
        tails.push_back(tail);
    }
    if (tails.empty()) throw InputError("Score tail file " + path + " holds no tail");
    return tails;
}

std::vector<ScoreTail> ReadScoreTailFile(const std::string& path, int firstMinLength) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError("Score tail file " + path + " could not be opened");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw InputError("Score tail file " + path + " could not be read");
    return ParseScoreTails(text, path, firstMinLength);
}

}  // namespace arraycnv
