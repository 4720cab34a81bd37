#ifndef ARRAYCNV_CONVERT_MOSAIC_VCF_H
#define ARRAYCNV_CONVERT_MOSAIC_VCF_H

#include <htslib/vcf.h>

#include <array>
#include <string>
#include <vector>

#include "mosaic/mosaic_table.h"

namespace arraycnv {

// The ALT and INFO lines a VCF with mosaic events adds to those of the germline calls (whose
// <DEL>, <DUP>, SVTYPE, END, SVLEN, IMPRECISE and NMARKERS its records share).
extern const std::array<const char*, 11> kMosaicVcfMetaLines;

// A mosaic event's place in the VCF: its chromosome number, its sample's column and the row.
struct PlacedMosaicEvent {
    int chr = 0;
    int column = 0;
    const MosaicTableRow* row = nullptr;
};

// The events in record order: by chromosome number, start, end, type and column. Throws
// InputError naming tablePath when an event's chromosome label names no chromosome of
// contigs, or its end lies before its start. columnOfRow holds each row's sample column.
std::vector<PlacedMosaicEvent> PlaceMosaicEvents(const std::vector<MosaicTableRow>& rows,
                                                 const std::vector<int>& columnOfRow,
                                                 const std::vector<int>& contigs,
                                                 const std::string& tablePath);

// Clears r and fills it with event on contig rid of a header of sampleCount samples: POS the
// padding base before the first marker, the symbolic allele (<DEL> loss, <DUP> gain,
// <CNV:LOH> cnloh and roh, <CNV> undetermined), INFO SVTYPE, END, SVLEN (negative for
// <DEL>), IMPRECISE, NMARKERS, MOSAIC, CF, MOSAIC_TYPE, ARM, HET_MARKERS, BDEV, LRR_SHIFT,
// LOD and FALSE_CALL_RATE (where the table has one); GT 0/1 in the event's column and
// missing in the others. Returns nullptr, or the name of the field htslib refused.
const char* FillMosaicRecord(bcf_hdr_t* header, bcf1_t* r, int rid, const PlacedMosaicEvent& event,
                             int sampleCount);

}  // namespace arraycnv

#endif
