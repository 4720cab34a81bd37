/*
 * Averages the B-allele frequencies of many samples marker by marker and writes the marker map
 * back with each mean as its PFB. ReadMapMarkers gives the marker list, whose order the running
 * sums and counts in BafMeans share, with a hash map leading from a name to its index. Both file
 * readers find their columns in a header line and hand each record to add, the one place where
 * sums and counts change. mapText divides only when asked, so files can be added in any order or
 * number. BafMeans keeps a reference to the marker list, which must outlive it and stay unchanged.
 */
#include "cohort/baf_means.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "convert/compressed_text.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// Narrows the view without copying, so the result points into the caller's text and lives no
// longer than it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Keeps empty fields, so that column numbers stay true: "a", two delimiters and "b" give three
// fields, the middle one empty. A trailing delimiter gives a last empty field, and an empty line
// gives one empty field. The views point into line.
void Split(std::string_view line, char delimiter, std::vector<std::string_view>& fields) {
    fields.clear();
    for (std::size_t at = 0;;) {
        const std::size_t end = line.find(delimiter, at);
        fields.push_back(Trim(
            line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at)));
        if (end == std::string_view::npos) return;
        at = end + 1;
    }
}

// The first matching column wins when several match; -1 when none does, which the callers test
// before they use it as an index.
int ColumnOf(const std::vector<std::string_view>& header, bool (*matches)(std::string_view)) {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (matches(header[i])) return static_cast<int>(i);
    return -1;
}

bool IsNameColumn(std::string_view h) { return h == "Name" || h == "SNP Name"; }
// The suffix test lets a sample name stand before "B Allele Freq" in the heading, while "BAF" must
// be the whole heading.
bool IsBafColumn(std::string_view h) { return h == "BAF" || h.ends_with("B Allele Freq"); }
bool IsSampleColumn(std::string_view h) { return h == "Sample ID"; }

}  // namespace

std::vector<MapMarker> ReadMapMarkers(const std::string& path) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("Marker map " + path +
                         " could not be opened: " + std::strerror(lines.openError()));
    std::vector<MapMarker> markers;
    // Refuses duplicates because BafMeans holds one index per name: a second marker of the same
    // name would never receive a value.
    std::set<std::string> names;
    std::vector<std::string_view> words;
    for (std::string_view line; lines.next(line);) {
        SplitWords(line, words);
        if (words.empty()) continue;
        const std::string where = path + ":" + std::to_string(lines.lineNumber()) + ": ";
        if (words.size() < 3)
            throw InputError(where + "expected Name, Chr and Position, found " +
                             std::to_string(words.size()) + " columns");
        std::uint64_t position = 0;
        // The number is parsed only as a check; the marker keeps the position as text, so mapText
        // writes it just as it was read.
        if (!ParseUint64(words[2], position)) {
            if (lines.lineNumber() == 1) continue;  // the header
            throw InputError(where + "expected a position, got " + QuoteToken(words[2]));
        }
        if (!names.insert(std::string(words[0])).second)
            throw InputError(where + "marker " + QuoteToken(words[0]) + " comes twice");
        markers.push_back({std::string(words[0]), std::string(words[1]), std::string(words[2])});
    }
    if (markers.empty()) throw InputError("Marker map " + path + " holds no marker");
    return markers;
}

BafMeans::BafMeans(const std::vector<MapMarker>& markers)
    : markers_(markers), sum_(markers.size(), 0.0), count_(markers.size(), 0) {
    // emplace keeps the first index of a repeated name; lists from ReadMapMarkers have none.
    for (std::size_t i = 0; i < markers.size(); ++i)
        indexOf_.emplace(markers[i].name, static_cast<int>(i));
}

void BafMeans::add(std::string_view name, std::string_view baf) {
    const auto found = indexOf_.find(std::string(name));
    if (found == indexOf_.end()) return;
    double value = 0.0;
    // The range test is written as a negation so that a NaN fails it too: every comparison with
    // NaN is false. One NaN added to a sum would spoil that marker's mean for good.
    if (!ParseDouble(baf, value) || !(value >= 0.0 && value <= 1.0)) return;
    sum_[found->second] += value;
    ++count_[found->second];
}

void BafMeans::addSampleFile(const std::string& path) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("Sample file " + path +
                         " could not be opened: " + std::strerror(lines.openError()));
    std::vector<std::string_view> fields;
    std::string_view line;
    if (!lines.next(line)) throw InputError("Sample file " + path + " is empty");
    Split(line, '\t', fields);
    // Only the column numbers are kept from the header, since fields is refilled for each record
    // below.
    const int name = ColumnOf(fields, IsNameColumn);
    const int baf = ColumnOf(fields, IsBafColumn);
    if (name < 0 || baf < 0)
        throw InputError(path + ":1: the header names no " +
                         std::string(name < 0 ? "Name" : "B Allele Freq") + " column");
    while (lines.next(line)) {
        Split(line, '\t', fields);
        // Rows too short to reach both columns, blank ones among them, are passed over here,
        // whereas addFinalReport throws on a short row.
        if (static_cast<int>(fields.size()) > std::max(name, baf)) add(fields[name], fields[baf]);
    }
}

int BafMeans::addFinalReport(const std::string& path) {
    std::unique_ptr<CompressedText> text = CompressedText::Open(path, "Final Report " + path);
    if (!text)
        throw InputError("Final Report " + path + " could not be opened: " + std::strerror(errno));
    LineScanner lines;
    lines.open(std::move(text), path);
    std::string_view line;
    // The column header: the line after [Data], or the first line of a report without sections.
    bool inSections = false;
    bool header = false;
    // If the first non-empty line does not open with "[", it is itself the column header.
    // Otherwise lines are skipped until "[Data]", and the inner next() moves line on to the one
    // after it. For "[Header]", some settings, "[Data]", "SNP Name,...", the loop ends with line
    // at "SNP Name,...". When "[Data]" is the last line, next() fails and header stays false.
    while (!header && lines.next(line)) {
        const std::string_view t = Trim(line);
        if (t.empty()) continue;
        header = t.starts_with("[Data]") ? lines.next(line) : !inSections && !t.starts_with("[");
        inSections = true;
    }
    if (!header) throw InputError("Final Report " + path + " has no [Data] section");
    // The header alone settles the delimiter for the whole report, and a tab wins over commas.
    const char delimiter = line.find('\t') != std::string_view::npos ? '\t' : ',';
    std::vector<std::string_view> fields;
    Split(line, delimiter, fields);
    const int name = ColumnOf(fields, IsNameColumn), sample = ColumnOf(fields, IsSampleColumn);
    const int baf = ColumnOf(fields, IsBafColumn);
    if (name < 0 || sample < 0 || baf < 0)
        throw InputError(
            path + ":" + std::to_string(lines.lineNumber()) +
            ": no column header with \"SNP Name\", \"Sample ID\" and \"B Allele Freq\"");
    // The greatest index a row must reach: columns 0, 1 and 5 need at least 6 fields.
    const auto needed = static_cast<std::size_t>(std::max({name, sample, baf}));
    std::set<std::string, std::less<>> samples;
    while (lines.next(line)) {
        if (Trim(line).empty()) continue;
        Split(line, delimiter, fields);
        if (fields.size() <= needed)
            throw InputError(path + ":" + std::to_string(lines.lineNumber()) +
                             ": expected at least " + std::to_string(needed + 1) +
                             " fields, found " + std::to_string(fields.size()));
        // The transparent comparison of the set looks a view up without building a string, so one
        // is made only for a new sample. A sample counts even if none of its records has a usable
        // value.
        if (!samples.count(fields[sample])) samples.emplace(fields[sample]);
        add(fields[name], fields[baf]);
    }
    return static_cast<int>(samples.size());
}

std::string BafMeans::mapText() const {
    std::string text = "Name\tChr\tPosition\tPFB\n";
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        char pfb[32] = "NA";
        // Without values the text stays "NA", which also avoids dividing by zero. Values 0.25 and
        // 0.5 give 0.75 / 2, written "0.3750".
        if (count_[i] > 0) std::snprintf(pfb, sizeof pfb, "%.4f", sum_[i] / count_[i]);
        text += markers_[i].name + '\t' + markers_[i].chr + '\t' + markers_[i].position + '\t' +
                pfb + '\n';
    }
    return text;
}

int BafMeans::markersWithValues() const {
    int n = 0;
    for (int c : count_) n += c > 0;
    return n;
}

}  // namespace arraycnv
