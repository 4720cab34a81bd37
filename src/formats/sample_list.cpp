/*
 * Splits a sample list into white-space separated tokens and pairs them up as path and ID,
 * whatever lines they stand on. ParseSampleList works on text in memory and gathers oddities as
 * warnings instead of throwing. ReadSampleList feeds it a whole file, and ReadWholeSampleList
 * turns a file that does not open or a lone last token into an exception. Each token carries its
 * line, so that warnings and errors can name it.
 */
#include "formats/sample_list.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

struct Token {
    std::string text;
    long line;
};

// Collects one kind of warning, keeping the first kShownProblems and counting the rest.
class Problems {
public:
    // Appends to the caller's vector, which must outlive this object. Two of these share
    // list.warnings, one finished before the other starts, so the kinds stay grouped.
    explicit Problems(std::vector<std::string>& warnings) : warnings_(warnings) {}

    void add(const std::string& warning) {
        if (++count_ <= kShownProblems) warnings_.push_back(warning);
    }

    // Call once, after the last add: 13 problems leave 10 warnings and then one line saying "3
    // more".
    void finish(const std::string& path, const std::string& kind) {
        if (count_ > kShownProblems)
            warnings_.push_back("Sample list " + path + ": " +
                                std::to_string(count_ - kShownProblems) + " more " + kind);
    }

private:
    std::vector<std::string>& warnings_;
    long count_ = 0;
};

std::string Plural(long n, const std::string& word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

SampleList ParseSampleList(const std::string& path, std::string_view text) {
    SampleList list;
    Problems oddLines(list.warnings);
    std::vector<Token> tokens;
    long line = 1, onLine = 0;
    auto endLine = [&] {
        // Blank lines pass quietly. A line "a.txt my id" followed by "b.txt S2" pairs a.txt with
        // "my" and then "id" with b.txt, which is the shift the warning speaks of.
        if (onLine != 0 && onLine != 2)
            oddLines.add("Sample list " + path + ": line " + std::to_string(line) + " holds " +
                         Plural(onLine, "token") +
                         ", not a file path and a sample ID; tokens pair up across lines, so "
                         "the pairs after it shift");
        onLine = 0;
    };
    for (std::size_t i = 0; i < text.size();) {
        if (IsSpace(text[i])) {
            if (text[i++] == '\n') {
                // Runs before the line count goes up, so the warning names the line that has just
                // ended.
                endLine();
                ++line;
            }
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        tokens.push_back({std::string(text.substr(start, i - start)), line});
        ++onLine;
    }
    // Covers a last line without a line end; after a final newline onLine is 0 and this adds
    // nothing.
    endLine();
    oddLines.finish(path, "lines of other than two tokens");
    list.tokens = static_cast<long>(tokens.size());
    if (tokens.size() % 2 != 0)
        list.unpaired = SamplePair{tokens.back().text, "", tokens.back().line};

    Problems sharedIds(list.warnings);
    std::unordered_map<std::string, long> lineOfId;
    // Writing the bound as k + 1 keeps an empty list from wrapping below zero and leaves out a
    // lone last token: 5 tokens give pairs at 0 and 2 only.
    for (std::size_t k = 0; k + 1 < tokens.size(); k += 2) {
        const SamplePair pair{tokens[k].text, tokens[k + 1].text, tokens[k + 1].line};
        // emplace keeps an existing entry, so a third use of an ID is still reported against the
        // first line. The repeated pair is kept in the list all the same.
        const auto [first, added] = lineOfId.emplace(pair.id, pair.line);
        if (!added)
            sharedIds.add("Sample list " + path + ": sample ID " + pair.id + " on line " +
                          std::to_string(first->second) + " and again on line " +
                          std::to_string(pair.line) + "; the rows of both files will carry it");
        list.pairs.push_back(pair);
    }
    sharedIds.finish(path, "sample IDs listed again");
    return list;
}

std::optional<SampleList> ReadSampleList(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseSampleList(path, text);
}

SampleList ReadWholeSampleList(const std::string& path) {
    std::optional<SampleList> list = ReadSampleList(path);
    if (!list)
        throw InputError("Sample list " + path + " could not be opened: " + std::strerror(errno));
    if (list->unpaired)
        throw FaultAtLine("Sample list", path, list->unpaired->line,
                          "intensity file " + list->unpaired->path + " has no sample ID after it");
    // The move is needed because *list is not itself a local variable, so a plain return would
    // copy the list.
    return std::move(*list);
}

}  // namespace arraycnv
