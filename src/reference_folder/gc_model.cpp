/*
 * Reads, checks and writes tables of GC percent per marker. ReadGcTable does the reading: the
 * first non-blank line fixes the columns, then each data row is parsed and stored under the index
 * that the caller's indexOf gives its name. ReadGcTableOfNames and ReadGcModel differ only in that
 * lookup, one over a list of names and one over the store. Markers that get no row stay NaN, and
 * the spread and counting functions leave NaN out.
 */
#include "reference_folder/gc_model.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <unordered_map>

#include "text_io/input_error.h"
#include "text_io/write_failure.h"
#include "store/intensity.h"
#include "store/marker_lookup.h"
#include "reference_folder/reference_files.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// Fields 0 to 2 are Name, Chr and Position; GC column k is field 3 + k.
constexpr int kFirstGcField = 3;
// A column whose SD is at most this holds one GC percent, give or take rounding.
constexpr double kLeastUsableSd = 1e-6;

std::string Where(const std::string& path, long line, std::string_view column) {
    return "GC table " + path + ":" + std::to_string(line) + ": column '" + std::string(column) +
           "'";
}

// Nothing when fewer than two values are finite.
std::optional<GcColumnSpread> FiniteSpread(const std::vector<float>& column) {
    double total = 0.0;
    long count = 0;
    for (const float v : column)
        if (std::isfinite(v)) {
            total += v;
            ++count;
        }
    // Two values are the least that keep the divisor count - 1 below above zero.
    if (count < 2) return std::nullopt;
    const double mean = total / static_cast<double>(count);
    double squares = 0.0;
    for (const float v : column)
        if (std::isfinite(v)) squares += (v - mean) * (v - mean);
    // For 40, 42 and NaN the count is 2, the mean 41, the sum of squares 2 and the SD about 1.414.
    return GcColumnSpread{mean, std::sqrt(squares / static_cast<double>(count - 1))};
}

}  // namespace

std::optional<GcColumnSpread> UsableSpread(const std::vector<float>& column) {
    const std::optional<GcColumnSpread> spread = FiniteSpread(column);
    if (!spread || !(spread->sd > kLeastUsableSd)) return std::nullopt;
    return spread;
}

int GcCovariates::markersWithEveryColumn() const {
    // Without columns there is no percent[0] to take the marker count from. The loop relies on all
    // columns having the same length, as StartGcColumns makes them.
    if (percent.empty()) return 0;
    int markers = 0;
    for (std::size_t g = 0; g < percent[0].size(); ++g) {
        bool every = true;
        for (const std::vector<float>& column : percent) every = every && std::isfinite(column[g]);
        markers += every;
    }
    return markers;
}

std::string GcModelPath(const std::string& markerMapPath) {
    return BesideMarkerMap(markerMapPath, ".gcmodel");
}

namespace {

// Sets up gc's columns from the table's first non-blank line (fields, at lineNumber): a
// header naming them, or a first data row whose columns are GC, GC2, GC3, ... Returns whether
// the line is a header. Throws InputError when the line has no GC column.
bool StartGcColumns(const std::string& path, long lineNumber,
                    const std::vector<std::string_view>& fields, int markers, GcCovariates& gc) {
    const std::size_t width = fields.size();
    if (width <= kFirstGcField)
        throw InputError("GC table " + path + ":" + std::to_string(lineNumber) +
                         ": expected Name, Chr, Position and GC columns, found " +
                         std::to_string(width) + " fields");
    const int columns = static_cast<int>(width) - kFirstGcField;
    // Starting from NaN is what marks a marker without a row as missing, since KeepGcRow writes
    // only to markers it meets.
    gc.percent.assign(static_cast<std::size_t>(columns),
                      std::vector<float>(static_cast<std::size_t>(markers),
                                         std::numeric_limits<float>::quiet_NaN()));
    int position;
    // The third field alone decides: if it does not parse as an integer, the line is a header. A
    // headerless line of five fields gets the columns "GC" and "GC2".
    const bool header = !ParseInt(fields[2], position);
    for (int k = 0; k < columns; ++k)
        gc.names.push_back(header   ? std::string(fields[kFirstGcField + k])
                           : k == 0 ? "GC"
                                    : "GC" + std::to_string(k + 1));
    return header;
}

// The GC percents of a data row (fields, at lineNumber) into values, NaN where missing.
// Throws InputError when its position is no integer or a percent is outside 0 to 100.
void ParseGcRow(const std::string& path, long lineNumber,
                const std::vector<std::string_view>& fields, const GcCovariates& gc,
                std::vector<float>& values) {
    // Parsed only to validate the row; the value is not kept, as rows are matched to the map by
    // name.
    int position;
    if (!ParseInt(fields[2], position))
        throw InputError(Where(path, lineNumber, "Position") + ": expected an integer, got " +
                         QuoteToken(fields[2]));
    const int columns = gc.columns();
    values.resize(static_cast<std::size_t>(columns));
    for (int k = 0; k < columns; ++k) {
        const std::string_view token = fields[static_cast<std::size_t>(kFirstGcField + k)];
        float value = std::numeric_limits<float>::quiet_NaN();
        // The range test is written as a negated whole, so a token that parses to NaN fails it as
        // well as one outside 0 to 100.
        if (!IsMissingToken(token) &&
            !(ParseFloat(token, value) && value >= 0.0f && value <= 100.0f))
            throw InputError(Where(path, lineNumber, gc.names[static_cast<std::size_t>(k)]) +
                             ": expected a GC percent from 0 to 100 or NA, got " +
                             QuoteToken(token));
        values[static_cast<std::size_t>(k)] = value;
    }
}

// Keeps a row's values as marker g's (-1: not in the map), unless g already has a row;
// counts the row in seen.
void KeepGcRow(int g, const std::vector<float>& values, std::vector<std::uint8_t>& filled,
               GcTableCounts& seen, GcCovariates& gc) {
    // Must come before filled is indexed, since g is -1 here.
    if (g < 0) {
        ++seen.unknown;
        return;
    }
    if (filled[static_cast<std::size_t>(g)]) {
        ++seen.repeated;
        return;
    }
    // Kept apart from the values because a first row holding only NA still claims its marker, and
    // a later row with numbers is then counted as repeated.
    filled[static_cast<std::size_t>(g)] = 1;
    ++seen.matched;
    for (int k = 0; k < gc.columns(); ++k) {
        const float value = values[static_cast<std::size_t>(k)];
        if (std::isnan(value)) ++seen.missingValues;
        gc.percent[static_cast<std::size_t>(k)][static_cast<std::size_t>(g)] = value;
    }
}

}  // namespace

GcCovariates ReadGcTable(const std::string& path, int markers,
                         const std::function<int(std::string_view)>& indexOf, GcTableCounts* counts,
                         ContentDigest* digest) {
    LineScanner lines;
    if (!lines.open(path)) throw InputError("GC table " + path + " could not be opened");
    // Requested before the first line is read, because the checksum is taken during the reading.
    if (digest != nullptr) lines.checksumContent();
    GcTableCounts seen;
    GcCovariates gc;
    std::vector<std::string_view> fields;
    std::vector<float> values;
    std::vector<std::uint8_t> filled(static_cast<std::size_t>(markers), 0);
    std::size_t width = 0;
    std::string_view line;
    while (lines.next(line)) {
        SplitWords(line, fields);
        if (fields.empty()) continue;
        // A width of 0 means that no non-blank line has been met yet. When that line is not a
        // header, control falls through and it is handled as the first data row.
        if (width == 0) {
            width = fields.size();
            if (StartGcColumns(path, lines.lineNumber(), fields, markers, gc)) continue;
        }
        // ParseGcRow indexes the fields by the column count of the first line, so a shorter row
        // must be stopped here.
        if (fields.size() != width)
            throw InputError("GC table " + path + ":" + std::to_string(lines.lineNumber()) + ": " +
                             std::to_string(fields.size()) + " fields where the first line has " +
                             std::to_string(width));
        ++seen.rows;
        // Parsing comes before the lookup, so a malformed row is an error even when its marker is
        // not in the map.
        ParseGcRow(path, lines.lineNumber(), fields, gc, values);
        KeepGcRow(indexOf(fields[0]), values, filled, seen, gc);
    }
    // Also the outcome for a file that has only blank lines.
    if (width == 0) throw InputError("GC table " + path + " is empty");
    if (seen.matched == 0)
        throw InputError("GC table " + path + " shares no marker name with the marker map (" +
                         std::to_string(seen.rows) + " rows read)");
    // Both outputs are written only on success; a throw above leaves the caller's values as they
    // were.
    if (counts) *counts = seen;
    if (digest != nullptr) *digest = lines.digest();
    return gc;
}

GcCovariates ReadGcTableOfNames(const std::string& path, const std::vector<std::string>& names,
                                GcTableCounts* counts) {
    std::unordered_map<std::string_view, int> index;
    // The keys are views into names, which outlives the index. emplace keeps the first entry for a
    // repeated name, so with A, B, A the values go to index 0 and index 2 stays NaN.
    for (std::size_t g = 0; g < names.size(); ++g) index.emplace(names[g], static_cast<int>(g));
    return ReadGcTable(
        path, static_cast<int>(names.size()),
        [&](std::string_view name) {
            const auto it = index.find(name);
            return it == index.end() ? -1 : it->second;
        },
        counts);
}

GcCovariates ReadGcModel(const std::string& path, const Intensity& store, GcTableCounts* counts,
                         ContentDigest* digest) {
    MarkerLookup lookup(store);
    return ReadGcTable(
        path, store.markerTotal(),
        [&](std::string_view name) {
            MarkerPlace place;
            if (!lookup.find(name, place)) return -1;
            // Turns a place within a chromosome into a genome-wide index: a start of 1000 and an
            // index of 5 give 1005.
            return store.chrStart[place.chr] + place.index;
        },
        counts, digest);
}

void WriteGcTable(const std::string& path, const std::vector<std::string>& name,
                  const std::vector<int>& chr, const std::vector<int>& pos,
                  const GcCovariates& gc) {
    // Binary mode keeps line ends as a single newline on every platform.
    std::ofstream out(path, std::ios::binary);
    if (!out) throw WriteFailure("GC table", path);
    std::string text = "Name\tChr\tPosition";
    for (const std::string& column : gc.names) text += "\t" + column;
    text += '\n';
    char number[32];
    // chr, pos and each GC column are read at the same g, so they must be at least as long as
    // name.
    for (std::size_t g = 0; g < name.size(); ++g) {
        text += name[g];
        text += '\t';
        text += std::to_string(chr[g]);
        text += '\t';
        text += std::to_string(pos[g]);
        for (const std::vector<float>& column : gc.percent) {
            const float v = column[g];
            if (std::isnan(v)) {
                text += "\tNA";
            } else {
                // Three decimals round the value, so 41.23456 is written as 41.235 and reads back
                // slightly changed.
                std::snprintf(number, sizeof number, "\t%.3f", static_cast<double>(v));
                text += number;
            }
        }
        text += '\n';
        // Text is passed on once it exceeds 1 MiB, which bounds the memory used for a large map.
        if (text.size() > (std::size_t{1} << 20)) {
            out << text;
            text.clear();
        }
    }
    out << text;
    // Closing flushes the stream's buffer, so a failure of the last write, such as a full disk,
    // shows in the check after it.
    out.close();
    if (!out) throw WriteFailure("GC table", path);
}

}  // namespace arraycnv
