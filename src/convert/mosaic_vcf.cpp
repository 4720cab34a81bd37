/*
 * Turns mosaic table rows into VCF records in two steps. PlaceMosaicEvents checks the events
 * against the contigs and sorts them; FillMosaicRecord then fills a record from one placed event,
 * taking the allele from its type and leaving the mosaic INFO fields to FillMosaicInfo. Placed
 * events point into the caller's rows, which must outlive them and stay in place. The header
 * passed for filling must already declare the fields, since htslib refuses a tag it does not know.
 */
#include "convert/mosaic_vcf.h"

#include <algorithm>
#include <tuple>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"

namespace arraycnv {

// Adjacent literals join into one line and a comma ends it: a lost comma would merge two lines and
// leave a null pointer at the end. The size is repeated in the header file and must change with
// it.
const std::array<const char*, 11> kMosaicVcfMetaLines = {
    "##ALT=<ID=CNV,Description=\"Copy-number change of a type the LRR does not tell "
    "(mosaic event of type undetermined)\">",
    "##ALT=<ID=CNV:LOH,Description=\"Copy-neutral loss of heterozygosity\">",
    "##INFO=<ID=MOSAIC,Number=0,Type=Flag,Description=\"Mosaic event of the mosaic caller, in "
    "a share CF of the cells\">",
    "##INFO=<ID=CF,Number=1,Type=Float,Description=\"Cell fraction of the mosaic event\">",
    "##INFO=<ID=MOSAIC_TYPE,Number=1,Type=String,Description=\"Mosaic event type: loss, gain, "
    "cnloh, undetermined or roh (a run of homozygosity, in every cell)\">",
    "##INFO=<ID=ARM,Number=1,Type=String,Description=\"Chromosome arm of the mosaic event: p, "
    "q, whole or NA\">",
    "##INFO=<ID=HET_MARKERS,Number=1,Type=Integer,Description=\"Heterozygous markers in the "
    "mosaic event\">",
    "##INFO=<ID=BDEV,Number=1,Type=Float,Description=\"BAF deviation of heterozygous markers "
    "from 1/2\">",
    "##INFO=<ID=LRR_SHIFT,Number=1,Type=Float,Description=\"Mean LRR inside minus the "
    "sample's median LRR\">",
    "##INFO=<ID=LOD,Number=1,Type=Float,Description=\"log10 likelihood ratio of the BAF "
    "deviation against none\">",
    "##INFO=<ID=FALSE_CALL_RATE,Number=1,Type=Float,Description=\"Expected null mosaic events "
    "per genome at least as strong (the reference's calibration)\">",
};

namespace {

// alleles holds REF and ALT in one comma-separated string, the form bcf_update_alleles_str takes;
// REF is N, as no reference base is looked up here.
struct MosaicAllele {
    const char* alleles;
    const char* svtype;
};

// Copy-neutral and undetermined events share SVTYPE CNV, so ALT and MOSAIC_TYPE are what tell them
// apart.
MosaicAllele AlleleOf(MosaicType type) {
    switch (type) {
        case MosaicType::Loss:
            return {"N,<DEL>", "DEL"};
        case MosaicType::Gain:
            return {"N,<DUP>", "DUP"};
        case MosaicType::CnLoh:
        case MosaicType::Roh:
            return {"N,<CNV:LOH>", "CNV"};
        // Leaves the switch for the return below, which also serves a value outside the
        // enumerators.
        case MosaicType::Undetermined:
            break;
    }
    return {"N,<CNV>", "CNV"};
}

// Type and column settle ties, so events of several samples over the same range come out in a
// fixed order whatever the order of the table.
auto KeyOf(const PlacedMosaicEvent& p) {
    const MosaicEvent& e = p.row->event;
    return std::make_tuple(p.chr, e.start, e.end, static_cast<int>(e.type), p.column);
}

}  // namespace

std::vector<PlacedMosaicEvent> PlaceMosaicEvents(const std::vector<MosaicTableRow>& rows,
                                                 const std::vector<int>& columnOfRow,
                                                 const std::vector<int>& contigs,
                                                 const std::string& tablePath) {
    std::vector<PlacedMosaicEvent> placed;
    // columnOfRow runs parallel to rows and must hold an entry for each of them.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const MosaicEvent& e = rows[k].event;
        const std::string where = "Mosaic table " + tablePath + ": the event of sample " +
                                  rows[k].sample + " on " + e.chr;
        // 0 stands for a label that names no chromosome and is refused like one outside contigs.
        const int chr = ChromosomeNumberOfLabel(e.chr);
        if (chr == 0 || std::find(contigs.begin(), contigs.end(), chr) == contigs.end())
            throw InputError(where + " lies on a chromosome the marker map does not hold");
        // Positions count from 1, so a lower start is refused too, with the same message. An end
        // equal to the start passes, as an event of one position.
        if (e.end < e.start || e.start < 1) throw InputError(where + " ends before it starts");
        placed.push_back({chr, columnOfRow[k], &rows[k]});
    }
    // Stable, so rows with equal keys keep their order in the table.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return KeyOf(a) < KeyOf(b); });
    return placed;
}

namespace {

// INFO MOSAIC_TYPE to FALSE_CALL_RATE; nullptr or the field refused.
const char* FillMosaicInfo(bcf_hdr_t* header, bcf1_t* r, const MosaicEvent& e) {
    // htslib takes INFO floats in single precision, so the table's values are narrowed first.
    const float cf = static_cast<float>(e.cellFraction), bdev = static_cast<float>(e.bdev),
                shift = static_cast<float>(e.lrrShift), lod = static_cast<float>(e.lod),
                rate = static_cast<float>(e.falseCallRate);
    const int32_t het = e.hetMarkers;
    if (bcf_update_info_flag(header, r, "MOSAIC", nullptr, 1) < 0) return "MOSAIC";
    if (bcf_update_info_float(header, r, "CF", &cf, 1) < 0) return "CF";
    if (bcf_update_info_string(header, r, "MOSAIC_TYPE", MosaicTypeName(e.type)) < 0)
        return "MOSAIC_TYPE";
    if (bcf_update_info_string(header, r, "ARM", e.arm.c_str()) < 0) return "ARM";
    if (bcf_update_info_int32(header, r, "HET_MARKERS", &het, 1) < 0) return "HET_MARKERS";
    if (bcf_update_info_float(header, r, "BDEV", &bdev, 1) < 0) return "BDEV";
    if (bcf_update_info_float(header, r, "LRR_SHIFT", &shift, 1) < 0) return "LRR_SHIFT";
    if (bcf_update_info_float(header, r, "LOD", &lod, 1) < 0) return "LOD";
    // A negative rate means the table has none; the field is then left out of the record.
    if (e.falseCallRate >= 0.0 && bcf_update_info_float(header, r, "FALSE_CALL_RATE", &rate, 1) < 0)
        return "FALSE_CALL_RATE";
    return nullptr;
}

}  // namespace

const char* FillMosaicRecord(bcf_hdr_t* header, bcf1_t* r, int rid, const PlacedMosaicEvent& event,
                             int sampleCount) {
    const MosaicEvent& e = event.row->event;
    const MosaicAllele allele = AlleleOf(e.type);
    // Must come first: it resets the record, so anything set earlier would be lost when a caller
    // reuses r.
    bcf_clear(r);
    r->rid = rid;
    // The padding base before the first marker, as the germline records have it.
    r->pos = e.start >= 2 ? e.start - 2 : 0;
    bcf_float_set_missing(r->qual);
    if (bcf_update_alleles_str(header, r, allele.alleles) < 0) return "alleles";
    int32_t pass = bcf_hdr_id2int(header, BCF_DT_ID, "PASS");
    if (bcf_update_filter(header, r, &pass, 1) < 0) return "FILTER";
    const int32_t end = e.end;
    // pos counts from 0 and END from 1. Start 101 and end 200 give pos 99 (POS 100) and length 200
    // - 99 - 1 = 100, which leaves out the padding base; a loss writes -100.
    const int32_t length = static_cast<int32_t>(end - r->pos - 1);
    const int32_t svlen = e.type == MosaicType::Loss ? -length : length;
    const int32_t markers = e.markers;
    if (bcf_update_info_string(header, r, "SVTYPE", allele.svtype) < 0) return "SVTYPE";
    if (bcf_update_info_int32(header, r, "END", &end, 1) < 0) return "END";
    if (bcf_update_info_int32(header, r, "SVLEN", &svlen, 1) < 0) return "SVLEN";
    if (bcf_update_info_flag(header, r, "IMPRECISE", nullptr, 1) < 0) return "IMPRECISE";
    if (bcf_update_info_int32(header, r, "NMARKERS", &markers, 1) < 0) return "NMARKERS";
    if (const char* refused = FillMosaicInfo(header, r, e)) return refused;
    // Two alleles per sample, side by side: column 2 owns entries 4 and 5. event.column must be
    // below sampleCount, or the writes below fall outside the vector.
    std::vector<int32_t> genotype(2 * static_cast<std::size_t>(sampleCount), bcf_gt_missing);
    genotype[2 * static_cast<std::size_t>(event.column)] = bcf_gt_unphased(0);
    genotype[2 * static_cast<std::size_t>(event.column) + 1] = bcf_gt_unphased(1);
    if (bcf_update_genotypes(header, r, genotype.data(), 2 * sampleCount) < 0) return "GT";
    // Set after the updates, because htslib changes rlen itself when alleles are updated. It
    // counts the padding base: 101 for start 101 and end 200.
    r->rlen = end - r->pos;
    return nullptr;
}

}  // namespace arraycnv
