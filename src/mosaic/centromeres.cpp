/*
 * Looks up where a chromosome's short arm ends in a genome build. A label is first turned into a
 * table slot, which then indexes the table of the chosen build; both tables share one slot order.
 * Labels that do not parse end as position 0, so callers must treat 0 as unknown.
 */
#include "mosaic/centromeres.h"

#include <cctype>
#include <charconv>
#include <string>

namespace arraycnv {
namespace {

// p/q borders, chromosomes 1..22, X, Y, in megabases tenths (e.g. 1250 = 125.0 Mb).
constexpr int kGrch37Borders[24] = {1250, 933, 910, 504, 484, 610, 599, 456, 490, 402, 537, 358,
                                    179,  176, 190, 366, 240, 172, 265, 275, 132, 147, 606, 125};
constexpr int kGrch38Borders[24] = {1234, 939, 909, 500, 488, 598, 601, 452, 430, 398, 534, 355,
                                    177,  172, 190, 368, 251, 185, 262, 281, 120, 150, 606, 104};

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Slot 0..23 of the tables for a label, or -1.
int SlotOfLabel(std::string_view label) {
    // A bare "chr" is too short to lose its prefix and fails as a number below.
    if (label.size() > 3 && Lower(label.substr(0, 3)) == "chr") label.remove_prefix(3);
    if (label == "X" || label == "x") return 22;
    if (label == "Y" || label == "y") return 23;
    int number = 0;
    const auto parsed = std::from_chars(label.data(), label.data() + label.size(), number);
    // The end check refuses trailing text, so "7q" gives -1 rather than chromosome 7.
    if (parsed.ec != std::errc() || parsed.ptr != label.data() + label.size()) return -1;
    return number >= 1 && number <= 22 ? number - 1 : -1;
}

}  // namespace

std::optional<GenomeBuild> ParseGenomeBuild(std::string_view text) {
    const std::string lower = Lower(text);
    if (lower == "grch37" || lower == "hg19") return GenomeBuild::GRCh37;
    if (lower == "grch38" || lower == "hg38") return GenomeBuild::GRCh38;
    return std::nullopt;
}

const char* GenomeBuildName(GenomeBuild build) {
    return build == GenomeBuild::GRCh37 ? "GRCh37" : "GRCh38";
}

int CentromerePosition(GenomeBuild build, std::string_view label) {
    const int slot = SlotOfLabel(label);
    if (slot < 0) return 0;
    const int* borders = build == GenomeBuild::GRCh37 ? kGrch37Borders : kGrch38Borders;
    // Tenths of a megabase to base pairs: 1250 becomes 125000000, which fits an int.
    return borders[slot] * 100000;
}

}  // namespace arraycnv
