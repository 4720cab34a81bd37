/*
 * Resolves a VCF record to the place its values are stored, by name or by chromosome and position.
 * The constructor builds just the index that the chosen mode needs, and find then does one lookup
 * path per record. A record that nothing matches gives a target with both indexes at -1, not an
 * error.
 */
#include "vcf/store_marker_match.h"

#include "model/marker_map.h"
#include "store/chromosome_number.h"

namespace arraycnv {

std::string RecordMarkerName(const bcf_hdr_t* header, bcf1_t* record) {
    const char* id = record->d.id;
    if (id != nullptr && std::string_view(id) != ".") return id;
    // htslib's pos counts from 0, the name from 1: pos 999 on chr1 gives "chr1:1000" if the header
    // says chr1.
    return std::string(bcf_seqname_safe(header, record)) + ":" + std::to_string(record->pos + 1);
}

StoreMarkerMatcher::StoreMarkerMatcher(const Intensity& store, MarkerMatch match,
                                       const SexChromosomeMarkers* extra)
    : store_(store), match_(match), extra_(extra) {
    const int extras = extra_ ? extra_->size() : 0;
    // The store has its own name table, so only the extra markers are indexed here.
    if (match_ == MarkerMatch::kName) {
        for (int k = 0; k < extras; ++k) extraByName_.emplace(extra_->name[k], k);
        return;
    }
    // The marker's own name tells a probe, whatever the file calls the record.
    for (int c = 1; c <= store_.autosomes; ++c)
        for (int i = 0; i < store_.markerCount[c]; ++i) {
            const RecordTarget target{store_.chrStart[c] + i, -1,
                                      IsCopyNumberProbe(store_.markerName[c][i])};
            // emplace leaves an existing key alone, which is what makes the first of several
            // markers at one position win.
            byPlace_.emplace(PlaceKey(c, store_.markerPosition[c][i]), target);
        }
    for (int k = 0; k < extras; ++k) {
        // Any letter but X is taken as Y.
        const int chr = extra_->chr[k] == 'X' ? kChromosomeX : kChromosomeY;
        byPlace_.emplace(PlaceKey(chr, extra_->pos[k]),
                         RecordTarget{-1, k, IsCopyNumberProbe(extra_->name[k])});
    }
}

RecordTarget StoreMarkerMatcher::find(const bcf_hdr_t* header, bcf1_t* record) {
    if (match_ == MarkerMatch::kName) return byName(RecordMarkerName(header, record));
    return byPosition(bcf_seqname_safe(header, record), record->pos + 1);
}

RecordTarget StoreMarkerMatcher::byName(const std::string& name) const {
    RecordTarget target;
    // The store is asked first: a name in both places gives the store marker and leaves extra at
    // -1.
    if (const MarkerPlace* place = store_.markerPlace.find(name)) {
        target.marker = store_.chrStart[place->chr] + place->index;
        target.probe = IsCopyNumberProbe(name);
        return target;
    }
    const auto extra = extraByName_.find(name);
    if (extra != extraByName_.end()) {
        target.extra = extra->second;
        target.probe = IsCopyNumberProbe(name);
    }
    return target;
}

RecordTarget StoreMarkerMatcher::byPosition(const char* chromosome, std::int64_t position) const {
    const int chr = ChromosomeNumberOfLabel(chromosome);
    // 0 means the label has no chromosome number, so there is no key to look up.
    if (chr == 0) return RecordTarget{};
    const auto found = byPlace_.find(PlaceKey(chr, position));
    return found == byPlace_.end() ? RecordTarget{} : found->second;
}

}  // namespace arraycnv
