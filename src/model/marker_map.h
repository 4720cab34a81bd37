#ifndef ARRAYCNV_MODEL_MARKER_MAP_H
#define ARRAYCNV_MODEL_MARKER_MAP_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/marker_naming_rule.h"
#include "store/sex_chromosome_map.h"

namespace arraycnv {

// Population frequency written for copy-number probes, which carry no B allele.
inline constexpr double kCopyNumberProbePfb = 2.0;
// Population frequency of a marker whose frequency is not known.
inline constexpr double kUnknownPfb = -1.0;

// True when pfb is a frequency (in [0, 1]) rather than a probe or unknown marker code.
inline bool HasFrequency(double pfb) { return pfb >= 0.0 && pfb <= 1.0; }

// An array's markers on autosomes 1-22, ordered by chromosome, then position (ties keep
// their input order). Columns are parallel: name, chromosome (1-22), base-pair position and
// population B-allele frequency.
struct MarkerMap {
    std::vector<std::string> name;
    std::vector<int> chr;
    std::vector<int> pos;
    std::vector<double> pfb;
    // The map file's label of each chromosome ("7" or "chr7"; the first record's), empty for
    // a chromosome without markers. A synthesised map labels its chromosomes 1..22.
    std::array<std::string, 23> label;

    int size() const { return static_cast<int>(name.size()); }
};

// True for a copy-number probe, whose name starts with "cn"; such probes are never genotyped.
bool IsCopyNumberProbe(std::string_view name);

// First map index of each chromosome 1..22; slot 23 holds the number of markers, and
// chromosome c spans [starts[c], starts[c + 1]). Slot 0 is 0.
std::array<int, 24> ChromosomeStarts(const MarkerMap& map);

// A synthetic map of `total` markers: autosome lengths of GRCh37, markers in proportion to
// length at unique sorted positions, names "rs<n>" and about 2% "cn<n>" probes, and SNP
// frequencies uniform on [0.05, 0.95] for 90% of SNPs, outside that range for the rest.
MarkerMap SynthesizeMarkerMap(int total, std::uint64_t seed);

// What ReadMarkerMapFile left out.
struct MarkerMapDrops {
    int otherChromosome = 0;  // chromosome not 1-22 (X, Y, MT, 0, ...)
    int otherName = 0;        // name starting neither "rs" nor "cn", under the classic rule
    int duplicateName = 0;    // a name already kept; the first record wins
    int otherNameKept = 0;    // names outside the classic rule that the rule `all` kept
    int sexChromosomeKept = 0;  // X and Y markers kept apart (counted in otherChromosome too)
};

// Reads a map file: Name, Chr, Position, PFB, whitespace separated, one marker per line, a
// header line allowed (a first line whose Position and PFB are not numbers). Chromosomes "1".."22"
// or "chr1".."chr22" are kept, with the names that `names` keeps; a PFB of NA, NaN or "." is
// unknown (-1). Returns the markers sorted by chromosome, then position (stable). Throws
// InputError naming file and line on an unopenable file, a line of fewer than 4 fields, a bad
// number, or when no marker is kept. With sexMarkers, the markers of X (X, chrX, 23) and Y
// (Y, chrY, 24) that the same rules keep go there, X before Y, each in position order.
MarkerMap ReadMarkerMapFile(const std::string& path, MarkerMapDrops* drops = nullptr,
                            MarkerNamingRule names = MarkerNamingRule::Classic,
                            SexChromosomeMarkers* sexMarkers = nullptr);

// The label of chromosome c (1-22): the map's, or the number when the map holds none.
std::string ChromosomeLabel(const MarkerMap& map, int c);

// Writes the map with a header "Name\tChr\tPosition\tPFB", one tab-separated line per marker,
// frequencies with enough digits to read back exactly. Throws InputError when it cannot write.
void WriteMarkerMapFile(const std::string& path, const MarkerMap& map);

}  // namespace arraycnv

#endif
