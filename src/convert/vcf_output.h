#ifndef ARRAYCNV_CONVERT_VCF_OUTPUT_H
#define ARRAYCNV_CONVERT_VCF_OUTPUT_H

#include <string>
#include <vector>

#include "convert/cohort_samples.h"
#include "formats/family_classes.h"
#include "formats/results_file.h"
#include "mosaic/mosaic_table.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// A mosaic table as read, and where from.
struct MosaicTableInput {
    std::string path;
    std::vector<MosaicTableRow> rows;
};

// What a VCF of a whole run adds to the calls.
struct CohortVcfSettings {
    // The run's samples (--samples): one column each, in their order. A sample without the
    // record's call is 0/0 with CN 2 where it passed QC and was called and none of its calls
    // overlaps the record, ./. otherwise; INFO AC, AN and AF count those genotypes; FILTER
    // FailedQC marks records whose carriers all failed QC (when the file says who passed).
    const Cohort* cohort = nullptr;
    // --max-p: FILTER HighP on records whose smallest carrier p-value exceeds it; negative
    // for no such filter.
    double maxP = -1.0;
    // arraycnv-family classes (--family): FORMAT FAMILY, the class of each sample's call
    // (matched on sample, chromosome, marker indices and type), missing where it has none.
    const std::vector<FamilyClass>* family = nullptr;
    // X's pseudo-autosomal ranges (GRCh37's when not given): with the cohort's sexes, a
    // sample's normal copy number on X and Y is known (a female's X two, a male's X one
    // outside the ranges and two inside, his Y one; a female's Y none), and a sample without
    // the call there is 0/0 with CN 2 or, against one copy, the haploid 0 with CN 1.
    const std::vector<PositionRange>* pseudoautosomal = nullptr;
    // --mosaic: a mosaic table (path for messages, and its rows), whose events become records
    // of their own among the calls (convert/mosaic_vcf.h), their samples columns too.
    const MosaicTableInput* mosaic = nullptr;
};

// What the header says of the genome the calls lie on.
struct VcfGenomeLines {
    // One length per contig, for ##contig's length; empty for contig lines without one.
    std::vector<long long> contigLengths;
    // The lengths are the last positions of the map's markers and of the calls (the reference
    // folder knows no chromosome lengths), which a ##arraycnvContigLength line says.
    bool lengthsAreLastMarkers = false;
    // --assembly: the ##reference line's value, none where empty.
    std::string assembly;
};

// QUAL of a record: -10 log10 of its smallest carrier p-value (of the carriers that passed
// QC, where any did), at most this; p-values below 1e-10 lie beyond what null samples
// calibrate.
inline constexpr float kMaxVcfQual = 100.0f;

// The QUAL of a p-value: -10 log10(p), at most kMaxVcfQual (which p <= 0 gets too).
float QualOf(float pValue);

// Writes results rows as VCF 4.2 through htslib. One record per distinct call (chromosome,
// start, end, DEL or DUP), with the symbolic allele <DEL> or <DUP>, INFO SVTYPE, END, SVLEN,
// IMPRECISE, NMARKERS, FIRST_MARKER and LAST_MARKER (marker names percent-encoded by
// MarkerNameText, as VCF 4.3 asks of INFO values), and one column per sample (in order of
// first appearance, or as settings.cohort lists them) holding GT, CN, LRRS, SCORE and PV;
// without a cohort, samples without the call are missing.
// POS is the padding base before the first marker's position and END the last marker's
// position, so SVLEN (the call's length in base pairs, negative for deletions) is END - POS.
// Records are sorted by chromosome and position. The format follows path: ".bcf" is BCF,
// ".gz" bgzipped VCF, anything else plain VCF, "-" plain VCF on standard output; BCF and
// bgzipped output get a CSI or tabix index beside them. contigs lists the chromosome numbers
// of the marker map (store/chromosome_number.h), written as contig lines named chrPrefix +
// number, X or Y, with genome's lengths where it has them. On X and Y, FORMAT CN is the absolute
// copy number and a call against one copy (a male's X outside the pseudo-autosomal ranges and his
// Y, where the cohort gives his sex; IsHaploidCall otherwise) has the haploid GT 1; a sample of
// unknown sex without the call is missing there. Throws InputError when a row lies on a chromosome
// outside contigs, ends before it starts or belongs to a sample the cohort lacks (all before the
// file is opened), or the file cannot be written.
void WriteCallsVcf(const std::vector<ResultRow>& rows, const std::vector<int>& contigs,
                   const std::string& chrPrefix, const std::string& path,
                   const CohortVcfSettings& settings = {}, const VcfGenomeLines& genome = {});

}  // namespace arraycnv

#endif
