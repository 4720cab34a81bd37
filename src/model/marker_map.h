#ifndef ARRAYCNV_MODEL_MARKER_MAP_H
#define ARRAYCNV_MODEL_MARKER_MAP_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/chromosome_number.h"
#include "store/marker_naming_rule.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// Population frequency written for copy-number probes, which carry no B allele.
inline constexpr double kCopyNumberProbePfb = 2.0;
// Population frequency of a marker whose frequency is not known.
inline constexpr double kUnknownPfb = -1.0;

// True when pfb is a frequency (in [0, 1]) rather than a probe or unknown marker code.
inline bool HasFrequency(double pfb) { return pfb >= 0.0 && pfb <= 1.0; }

// An array's markers on its autosomes, ordered by chromosome, then position (ties keep their
// input order). Columns are parallel: name, chromosome (1..autosomes()), base-pair position
// and population B-allele frequency.
struct MarkerMap {
    std::vector<std::string> name;
    std::vector<int> chr;
    std::vector<int> pos;
    std::vector<double> pfb;
    // The map file's label of each autosome ("7" or "chr7"; the first record's), empty for a
    // chromosome without markers; slot 0 unused. A synthesised map labels its chromosomes
    // 1..22. There are at least kClassicAutosomes + 1 slots, so that a human map has the
    // classic 22 whichever of them hold markers, and one more for each autosome above 22.
    std::vector<std::string> label = std::vector<std::string>(kClassicAutosomes + 1);

    int size() const { return static_cast<int>(name.size()); }
    int autosomes() const { return static_cast<int>(label.size()) - 1; }
};

// Longest marker name a map may hold. Sample files name every marker on each of their lines,
// and the caller reads lines of up to 4 MiB; a name far below that leaves room for the rest
// of the line, and real arrays' names are a few dozen characters.
inline constexpr std::size_t kLongestMarkerName = 1000;

// True for a copy-number probe, whose name starts with "cn"; such probes are never genotyped.
bool IsCopyNumberProbe(std::string_view name);

// First map index of each autosome 1..A (A = map.autosomes()); slot A + 1 holds the number
// of markers, and chromosome c spans [starts[c], starts[c + 1]). Slot 0 is 0.
std::vector<int> ChromosomeStarts(const MarkerMap& map);

// The number of autosomes A of a ChromosomeStarts list.
inline int AutosomesOf(const std::vector<int>& starts) {
    return static_cast<int>(starts.size()) - 2;
}

// A synthetic map of `total` markers: autosome lengths of GRCh37, markers in proportion to
// length at unique sorted positions, names "rs<n>" and about 2% "cn<n>" probes, and SNP
// frequencies uniform on [0.05, 0.95] for 90% of SNPs, outside that range for the rest.
MarkerMap SynthesizeMarkerMap(int total, std::uint64_t seed);

// What ReadMarkerMapFile left out.
struct MarkerMapDrops {
    int otherChromosome = 0;    // not an autosome (X, Y, MT, 0, chrUn_..., ...)
    int otherName = 0;          // name starting neither "rs" nor "cn", under the classic rule
    int duplicateName = 0;      // a name already kept; the first record wins
    int otherNameKept = 0;      // names outside the classic rule that the rule `all` kept
    int sexChromosomeKept = 0;  // X and Y markers kept apart (counted in otherChromosome too)
};

// Why the map has two readers, this one and the caller's Intensity::readMAPFile (one purpose
// each; both scan with text_io's LineScanner, split on the same white space and keep names by
// the same KeepsMarkerName):
// - The caller's reader is the classic one, whose every quirk is part of the calls: it takes
//   tokens four at a time across line ends, skips without a word a record whose frequency
//   does not start with a decimal number (a header, NA) or whose label is not exactly one of
//   the numbers 1..autosomes ("chr7" is not), reads positions by their leading digits, keeps
//   every record of a repeated name (the name index takes the last), and fills the store and
//   its reference image directly.
// - This reader is for the tools that make maps and samples (the builder writes what it read,
//   the simulator draws on it): it reads one marker per line and refuses what it cannot trust,
//   naming file and line (a header of other columns, a short line, a bad position or
//   frequency, an overlong name), takes "chrN" labels, keeps NA as an unknown frequency, keeps
//   the first record of a repeated name, follows the human numeric codes 23-26, and keeps X
//   and Y apart.
// Neither can be the other without changing outputs, so the simulator checks that the caller
// reads its map alike (CheckCallerReadsMapAlike) before it writes truth against it.
//
// Reads a map file: Name, Chr, Position, PFB, whitespace separated, one marker per line, a
// header line allowed (a first line whose Position and PFB are not numbers). Autosomes "N" or
// "chrN" (1 <= N <= kMostAutosomes) are kept, with the names that `names` keeps. On a map that
// names no chromosome above 26 and neither X nor Y by letter, numbers 23-26 follow the human
// numeric convention (23 X, 24 Y, 25 the pseudo-autosomal X/Y, 26 mitochondria; 25 and 26 are
// left out); on any other map every number is an autosome (a dog map's chr23..chr38). A PFB
// of NA, NaN or "." is unknown (-1). Returns the markers sorted by chromosome, then position
// (stable). Throws InputError naming file and line on an unopenable file, a header of other
// columns (see MapHeaderFault), a line of fewer than 4 fields, a bad number, a kept marker's
// name longer than kLongestMarkerName, or when no marker is kept. With sexMarkers, the
// markers of X (X, chrX, and 23 as above) and Y (Y, chrY, 24) that the same rules keep go
// there, X before Y, each in position order. With a count of autosomes (a built folder's, by its
// manifest), the numbers up to it are the autosomes, whatever the labels (the builder writes them
// as numbers alone), and the human codes hold only for a count of at most 22.
MarkerMap ReadMarkerMapFile(const std::string& path, MarkerMapDrops* drops = nullptr,
                            MarkerNamingRule names = MarkerNamingRule::Classic,
                            SexChromosomeMarkers* sexMarkers = nullptr, int autosomes = 0);

// The label of autosome c: the map's, or the number when the map holds none.
std::string ChromosomeLabel(const MarkerMap& map, int c);

// Writes the map with a header "Name\tChr\tPosition\tPFB", one tab-separated line per marker,
// frequencies with enough digits to read back exactly. Throws InputError when it cannot write.
void WriteMarkerMapFile(const std::string& path, const MarkerMap& map);

}  // namespace arraycnv

#endif
