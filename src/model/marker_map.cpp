#include "model/marker_map.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <type_traits>
#include <unordered_set>

#include "model/marker_map_layout.h"
#include "model/rng.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {

namespace {

// GRCh37 lengths of chromosomes 1-22 in base pairs.
constexpr std::array<int, 22> kGrch37Length{
    249250621, 243199373, 198022430, 191154276, 180915260, 171115067, 159138663, 146364022,
    141213431, 135534747, 135006516, 133851895, 115169878, 107349540, 102531392, 90354753,
    81195210,  78077248,  59128983,  63025520,  48129895,  51304566};

constexpr double kCopyNumberProbeFraction = 0.02;
constexpr double kCommonSnpFraction = 0.9;

// Number 1..kMostAutosomes of a label "7" or "chr7", else 0 (X and Y among them).
int NumberOfLabel(std::string_view label) {
    const int c = ChromosomeNumberOfLabel(label);
    return IsSexChromosome(c) ? 0 : c;
}

// Highest numeric chromosome of the human numeric convention: 23 X, 24 Y, 25 the
// pseudo-autosomal X/Y, 26 mitochondria.
constexpr int kLastHumanNumericCode = 26;

// Opens path for one pass over its lines. Throws InputError naming the file when it cannot.
void OpenMap(LineScanner& lines, const std::string& path) {
    if (!lines.open(path)) throw InputError("Marker map file " + path + " could not be opened");
}

// Whether the map at path holds its X and Y under the human numeric codes: it names no number
// above kLastHumanNumericCode and no X or Y by letter.
bool UsesHumanNumericCodes(const std::string& path) {
    LineScanner lines;
    OpenMap(lines, path);
    std::vector<std::string_view> fields;
    std::string_view line;
    while (lines.next(line)) {
        SplitWords(line, fields);
        if (fields.size() < 2) continue;
        // X and Y by letter have numbers above every autosome's.
        if (ChromosomeNumberOfLabel(fields[1]) > kLastHumanNumericCode) return false;
    }
    return true;
}

std::string Clip(std::string_view token) {
    return std::string(token.substr(0, 40)) + (token.size() > 40 ? "..." : "");
}

// Sorts rows held as name, chr, pos and pfb columns (the map's autosomes, or its X and Y
// markers) by chromosome, then position, keeping input order on ties.
template <typename Rows>
void SortByPlace(Rows& rows) {
    std::vector<int> order(rows.name.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return rows.chr[a] != rows.chr[b] ? rows.chr[a] < rows.chr[b] : rows.pos[a] < rows.pos[b];
    });
    auto permute = [&](auto& column) {
        std::remove_reference_t<decltype(column)> sorted;
        sorted.reserve(order.size());
        for (int i : order) sorted.push_back(std::move(column[i]));
        column = std::move(sorted);
    };
    permute(rows.name);
    permute(rows.chr);
    permute(rows.pos);
    permute(rows.pfb);
}

// Markers per chromosome in proportion to length, summing to total (largest remainders).
std::array<int, 23> MarkersPerChromosome(int total) {
    const double genome = std::accumulate(kGrch37Length.begin(), kGrch37Length.end(), 0.0);
    std::array<int, 23> count{};
    std::array<double, 23> remainder{};
    int assigned = 0;
    for (int c = 1; c <= 22; ++c) {
        const double share = total * (kGrch37Length[c - 1] / genome);
        count[c] = static_cast<int>(share);
        remainder[c] = share - count[c];
        assigned += count[c];
    }
    std::vector<int> byRemainder(22);
    std::iota(byRemainder.begin(), byRemainder.end(), 1);
    std::stable_sort(byRemainder.begin(), byRemainder.end(),
                     [&](int a, int b) { return remainder[a] > remainder[b]; });
    for (int k = 0; assigned < total; ++k, ++assigned) ++count[byRemainder[k % 22]];
    return count;
}

// n distinct positions in [1, length], ascending.
std::vector<int> DistinctPositions(Rng& rng, int n, int length) {
    std::vector<int> pos;
    pos.reserve(n);
    while (static_cast<int>(pos.size()) < n) {
        const std::size_t have = pos.size();
        for (std::size_t k = have; k < static_cast<std::size_t>(n); ++k)
            pos.push_back(1 + static_cast<int>(rng.below(static_cast<std::uint64_t>(length))));
        std::sort(pos.begin(), pos.end());
        pos.erase(std::unique(pos.begin(), pos.end()), pos.end());
    }
    return pos;
}

// A SNP frequency in steps of 1e-4, so its decimal text reads back to the same value.
double DrawPfb(Rng& rng) {
    double p;
    if (rng.uniform() < kCommonSnpFraction) {
        p = 0.05 + 0.9 * rng.uniform();
    } else {
        const double tail = 0.05 * rng.uniform();
        p = rng.uniform() < 0.5 ? tail : 1.0 - tail;
    }
    return std::round(p * 10000.0) / 10000.0;
}

}  // namespace

bool IsCopyNumberProbe(std::string_view name) { return name.starts_with("cn"); }

std::vector<int> ChromosomeStarts(const MarkerMap& map) {
    const int autosomes = map.autosomes();
    std::vector<int> starts(static_cast<std::size_t>(autosomes) + 2, 0);
    std::vector<int> count(static_cast<std::size_t>(autosomes) + 1, 0);
    for (int c : map.chr) ++count[c];
    for (int c = 2; c <= autosomes + 1; ++c) starts[c] = starts[c - 1] + count[c - 1];
    return starts;
}

MarkerMap SynthesizeMarkerMap(int total, std::uint64_t seed) {
    Rng rng(seed);
    const std::array<int, 23> count = MarkersPerChromosome(total);
    MarkerMap map;
    map.name.reserve(total);
    map.chr.reserve(total);
    map.pos.reserve(total);
    map.pfb.reserve(total);
    std::uint64_t rsNumber = 1000;
    std::uint64_t cnNumber = 1000;
    for (int c = 1; c <= 22; ++c) {
        map.label[c] = std::to_string(c);
        for (int p : DistinctPositions(rng, count[c], kGrch37Length[c - 1])) {
            const bool probe = rng.uniform() < kCopyNumberProbeFraction;
            // Numbers grow with gaps, so names are unique and look like real identifiers.
            if (probe) {
                cnNumber += 1 + rng.below(20);
                map.name.push_back("cn" + std::to_string(cnNumber));
                map.pfb.push_back(kCopyNumberProbePfb);
            } else {
                rsNumber += 1 + rng.below(20);
                map.name.push_back("rs" + std::to_string(rsNumber));
                map.pfb.push_back(DrawPfb(rng));
            }
            map.chr.push_back(c);
            map.pos.push_back(p);
        }
    }
    return map;
}

std::string ChromosomeLabel(const MarkerMap& map, int c) {
    return map.label[c].empty() ? std::to_string(c) : map.label[c];
}

namespace {

// Reads a marker map file's lines into a MarkerMap (and, when asked, its X and Y markers),
// counting what it drops.
class MapLineReader {
public:
    // humanCodes: numbers above 22 are X, Y and the rest, not autosomes; lastNumber: the
    // highest number of an autosome.
    MapLineReader(const std::string& path, MarkerNamingRule names, SexChromosomeMarkers* sexMarkers,
                  bool humanCodes, int lastNumber, int autosomes)
        : path_(path),
          names_(names),
          sexMarkers_(sexMarkers),
          humanCodes_(humanCodes),
          lastNumber_(lastNumber) {
        if (autosomes > kClassicAutosomes)
            map.label.resize(static_cast<std::size_t>(autosomes) + 1);
    }

    // Reads line lineNumber (from 1, its '\r' removed). Throws InputError on a malformed line.
    void read(std::string_view line, long lineNumber) {
        SplitWords(line, fields_);
        if (fields_.empty()) return;
        const std::string where = path_ + ":" + std::to_string(lineNumber) + ": ";
        int position = 0;
        const bool positioned = fields_.size() >= 3 && ParseInt(fields_[2], position);
        if (lineNumber == 1) noteHeader(line, positioned, where);
        if (fields_.size() < 4)
            throw InputError(where + "expected 4 fields, got " + std::to_string(fields_.size()) +
                             MapLayoutNote(header_));
        if (lineNumber == 1 && !header_.empty()) return;
        if (!positioned)
            throw InputError(where + "column 'Position': expected an integer, got '" +
                             Clip(fields_[2]) + "'" + MapLayoutNote(header_));
        const int number = NumberOfLabel(fields_[1]);
        const int c = (humanCodes_ && number > kClassicAutosomes) || number > lastNumber_ ? 0
                                                                                          : number;
        const char sexChromosome = c == 0 && sexMarkers_ ? SexChromosomeOfLabel(fields_[1]) : 0;
        if (c == 0) {
            ++dropped.otherChromosome;
            if (sexChromosome == 0) return;
        }
        const std::string_view name = fields_[0];
        const bool classicName = IsClassicMarkerName(name);
        if (!KeepsMarkerName(names_, name)) {
            ++dropped.otherName;
            return;
        }
        checkNameLength(name, where);
        const double pfb = parsePfb(where);
        if (!seen_.emplace(name).second) {
            ++dropped.duplicateName;
            return;
        }
        if (!classicName) ++dropped.otherNameKept;
        if (sexChromosome != 0)
            addSexMarker(name, sexChromosome, position, pfb);
        else
            addMarker(name, c, position, pfb);
    }

    MarkerMap map;
    MarkerMapDrops dropped;

private:
    // A first line without a position names the columns: a header, unless its last column
    // of the map's (the frequency, or the position of a line cut short) is a number; a first
    // marker with a bad position is a fault, not a header to skip.
    void noteHeader(std::string_view line, bool positioned, const std::string& where) {
        const std::string_view last = fields_[std::min<std::size_t>(fields_.size(), 4) - 1];
        double value = 0.0;
        if (!positioned && !ParseDouble(last, value)) {
            header_ = line;
            const std::string fault = MapHeaderFault(header_);
            if (!fault.empty()) throw InputError(where + fault);
        }
    }

    static void checkNameLength(std::string_view name, const std::string& where) {
        if (name.size() > kLongestMarkerName)
            throw InputError(where + "a marker name of " + std::to_string(name.size()) +
                             " characters ('" + Clip(name) + "'), longer than the " +
                             std::to_string(kLongestMarkerName) +
                             " characters a marker name may have");
    }

    // The line's population B-allele frequency, kUnknownPfb where missing.
    double parsePfb(const std::string& where) const {
        double pfb = kUnknownPfb;
        // An infinite frequency would be written as "inf", which the caller's map reader
        // takes for no number and skips the marker.
        if (!IsMissingToken(fields_[3]) && (!ParseDouble(fields_[3], pfb) || std::isinf(pfb)))
            throw InputError(where + "column 'PFB': expected a number, got '" + Clip(fields_[3]) +
                             "'" + MapLayoutNote(header_));
        return pfb;
    }

    void addSexMarker(std::string_view name, char chr, int position, double pfb) {
        ++dropped.sexChromosomeKept;
        sexMarkers_->name.emplace_back(name);
        sexMarkers_->chr.push_back(chr);
        sexMarkers_->pos.push_back(position);
        sexMarkers_->pfb.push_back(std::isnan(pfb) ? kUnknownPfb : pfb);
    }

    // An autosome's marker; the chromosome takes the label of its first marker.
    void addMarker(std::string_view name, int c, int position, double pfb) {
        if (c >= static_cast<int>(map.label.size()))
            map.label.resize(static_cast<std::size_t>(c) + 1);
        if (map.label[c].empty()) map.label[c] = fields_[1];
        map.name.emplace_back(name);
        map.chr.push_back(c);
        map.pos.push_back(position);
        map.pfb.push_back(std::isnan(pfb) ? kUnknownPfb : pfb);
    }

    const std::string& path_;
    MarkerNamingRule names_;
    SexChromosomeMarkers* sexMarkers_;
    bool humanCodes_;
    int lastNumber_;
    std::unordered_set<std::string> seen_;
    std::vector<std::string_view> fields_;
    std::string header_;  // the first line, when it names the columns
};

}  // namespace

MarkerMap ReadMarkerMapFile(const std::string& path, MarkerMapDrops* drops, MarkerNamingRule names,
                            SexChromosomeMarkers* sexMarkers, int autosomes) {
    // Unless the count is known, which numbers are autosomes depends on the whole map: a first
    // pass reads its labels.
    const int lastNumber = autosomes > 0 ? autosomes : kMostAutosomes;
    const bool humanCodes = autosomes > 0 ? autosomes <= kClassicAutosomes
                                          : UsesHumanNumericCodes(path);
    LineScanner lines;
    OpenMap(lines, path);
    MapLineReader reader(path, names, sexMarkers, humanCodes, lastNumber, autosomes);
    std::string_view line;
    while (lines.next(line)) reader.read(line, lines.lineNumber());
    MarkerMap& map = reader.map;
    if (map.name.empty())
        throw InputError("Marker map file " + path +
                         " holds no marker of an autosome (labelled N or chrN)");
    SortByPlace(map);
    if (sexMarkers) SortByPlace(*sexMarkers);
    if (drops) *drops = reader.dropped;
    return std::move(map);
}

void WriteMarkerMapFile(const std::string& path, const MarkerMap& map) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw WriteFailure("Marker map file", path);
    std::fputs("Name\tChr\tPosition\tPFB\n", f);
    char number[32];
    for (int i = 0; i < map.size(); ++i) {
        // Shortest text that reads back to the same double.
        const auto end = std::to_chars(number, number + sizeof number, map.pfb[i]).ptr;
        // The name goes out byte for byte: printf's %s would stop at a NUL it holds.
        std::fwrite(map.name[i].data(), 1, map.name[i].size(), f);
        std::fprintf(f, "\t%d\t%d\t%.*s\n", map.chr[i], map.pos[i], static_cast<int>(end - number),
                     number);
    }
    const bool failed = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || failed) throw WriteFailure("Marker map file", path);
}

}  // namespace arraycnv
