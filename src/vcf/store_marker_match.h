#ifndef ARRAYCNV_VCF_STORE_MARKER_MATCH_H
#define ARRAYCNV_VCF_STORE_MARKER_MATCH_H

#include <htslib/vcf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/intensity.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// How the records of a cohort VCF are matched to the markers of a reference.
enum class MarkerMatch {
    kName,      // the record's ID is the marker's name
    kPosition,  // the record's CHROM and POS are the marker's chromosome and position
};

// Where one record's values go: a genome-wide marker index of the store (chrStart[c] +
// index), and/or an index among the extra markers (X and Y); -1 for none. probe: the marker
// is a copy-number probe, which measures no B allele.
struct RecordTarget {
    int marker = -1;
    int extra = -1;
    bool probe = false;

    bool matched() const { return marker >= 0 || extra >= 0; }
};

// The name a record stands for: its ID, or "CHROM:POS" when the ID is "." (as the marker maps
// and sample files made from such a file name it). The record's ID must be unpacked.
std::string RecordMarkerName(const bcf_hdr_t* header, bcf1_t* record);

// Finds the store marker (and the extra marker) each record of a VCF stands for.
//
// By name: the store's name table, and the extra markers' names. By position: a record on
// CHROM "N" or "chrN" at POS matches the store's autosome N marker at that position, and one
// on X or Y (chrX, 23, ...) the extra marker of that chromosome at that position; where a
// reference lists several markers at one position, the first in its order is matched.
class StoreMarkerMatcher {
public:
    // store and extra (may be null) must outlive the matcher.
    StoreMarkerMatcher(const Intensity& store, MarkerMatch match,
                       const SexChromosomeMarkers* extra);

    // The target of record; its ID must be unpacked (BCF_UN_STR) when matching by name.
    RecordTarget find(const bcf_hdr_t* header, bcf1_t* record);

private:
    static std::uint64_t PlaceKey(int chr, std::int64_t pos) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(chr)) << 32) ^
               static_cast<std::uint64_t>(pos);
    }
    RecordTarget byName(const std::string& name) const;
    RecordTarget byPosition(const char* chromosome, std::int64_t position) const;

    const Intensity& store_;
    MarkerMatch match_;
    const SexChromosomeMarkers* extra_;
    std::unordered_map<std::string_view, int> extraByName_;  // views of extra_'s names
    // By position: the target of each chromosome number and position.
    std::unordered_map<std::uint64_t, RecordTarget> byPlace_;
};

}  // namespace arraycnv

#endif
