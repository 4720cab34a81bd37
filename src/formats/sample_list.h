#ifndef ARRAYCNV_FORMATS_SAMPLE_LIST_H
#define ARRAYCNV_FORMATS_SAMPLE_LIST_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arraycnv {

// One pair of the sample list: intensity file path and sample ID, with the 1-based line of
// the list that holds the ID.
struct SamplePair {
    std::string path;
    std::string id;
    long line = 0;
};

// A sample list as read: white-space separated tokens taken two at a time, across line ends
// (a last pair needs no line end after it; a lone last token is no pair).
struct SampleList {
    std::vector<SamplePair> pairs;
    long tokens = 0;
    // When tokens is odd, the last token (an intensity file path without an ID after it) in
    // path, with its line; id is empty.
    std::optional<SamplePair> unpaired;
    // One line each, naming the list and its lines: lines that hold other than two tokens
    // (an ID with white space shifts every later pair), and IDs that two pairs share (their
    // rows would merge in the results). At most kShownProblems of each kind, then a count.
    std::vector<std::string> warnings;
};

inline constexpr int kShownProblems = 10;

// The sample list in text, as read from path (which the warnings name).
SampleList ParseSampleList(const std::string& path, std::string_view text);

// Reads the sample list at path; nullopt when the file cannot be opened.
std::optional<SampleList> ReadSampleList(const std::string& path);

// Reads the sample list at path for a companion tool, which stops at a fault the caller
// only reports later: throws InputError "Sample list PATH could not be opened: REASON" or
// "Sample list PATH:LINE: intensity file F has no sample ID after it".
SampleList ReadWholeSampleList(const std::string& path);

}  // namespace arraycnv

#endif
