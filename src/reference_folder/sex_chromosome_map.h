#ifndef ARRAYCNV_BUILDER_FOLDER_SEX_CHROMOSOME_MAP_H
#define ARRAYCNV_BUILDER_FOLDER_SEX_CHROMOSOME_MAP_H

#include <string>
#include <string_view>
#include <vector>

#include "text_io/checksum.h"

namespace arraycnv {

// A base-pair range of chromosome X, both ends included.
struct PositionRange {
    int first = 0;
    int last = 0;

    bool holds(int position) const { return position >= first && position <= last; }
    bool operator==(const PositionRange&) const = default;
};

// The pseudo-autosomal regions of GRCh37 on chromosome X: diploid in males as in females.
inline const std::vector<PositionRange> kDefaultPseudoautosomalRanges = {{60001, 2699520},
                                                                         {154931044, 155260560}};

// GRCh38's: PAR1 and PAR2 of its X, and GRCh37's X length, past which a map is not GRCh37's.
inline const std::vector<PositionRange> kGrch38PseudoautosomalRanges = {{10001, 2781479},
                                                                        {155701383, 156030895}};
inline constexpr int kGrch37XLength = 155270560;

// True when position lies in one of the ranges.
bool InRanges(const std::vector<PositionRange>& ranges, int position);

// "60001-2699520,154931044-155260560"; "none" for no range (a map whose pseudo-autosomal
// markers are labelled apart, as XY, or left out).
std::string RangesText(const std::vector<PositionRange>& ranges);

// Parses RangesText's form: "none", or one or more "FIRST-LAST" with 1 <= FIRST <= LAST,
// comma-separated; false on anything else.
bool ParseRanges(std::string_view text, std::vector<PositionRange>& ranges);

// A map's markers on chromosomes X and Y, kept beside the autosomes' map: columns parallel,
// chromosome 'X' or 'Y', X before Y, each in position order.
struct SexChromosomeMarkers {
    std::vector<std::string> name;
    std::vector<char> chr;
    std::vector<int> pos;
    std::vector<double> pfb;  // as the autosomes' map: -1 unknown, 2 copy-number probe

    int size() const { return static_cast<int>(name.size()); }
    bool has(char chromosome) const;
};

// 'X' for a label X, chrX or 23; 'Y' for Y, chrY or 24; 0 otherwise.
char SexChromosomeOfLabel(std::string_view label);

// The file beside the marker map at mapPath that holds its X and Y markers:
// "Illumina.550k.pfb" gives "Illumina.550k.sexchr.pfb".
std::string SexChromosomeMapPath(const std::string& mapPath);

// Writes the markers as the autosomes' map is written: a header "Name\tChr\tPosition\tPFB",
// then one line per marker, frequencies with enough digits to read back exactly. Throws
// InputError naming the file when it cannot be written.
void WriteSexChromosomeMap(const std::string& path, const SexChromosomeMarkers& markers);

// Reads a file WriteSexChromosomeMap wrote, and its size and checksum into digest when given.
// Throws InputError naming file and line when it cannot be opened or a line is not a marker
// of X or Y with a position and a frequency.
SexChromosomeMarkers ReadSexChromosomeMap(const std::string& path, ContentDigest* digest = nullptr);

}  // namespace arraycnv

#endif
