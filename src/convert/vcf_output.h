#ifndef ARRAYCNV_CONVERT_VCF_OUTPUT_H
#define ARRAYCNV_CONVERT_VCF_OUTPUT_H

#include <string>
#include <vector>

#include "store/family_classes.h"
#include "store/results_file.h"

namespace arraycnv {

// Writes results rows as VCF 4.2 through htslib. One record per distinct call (chromosome,
// start, end, DEL or DUP), with the symbolic allele <DEL> or <DUP>, INFO SVTYPE, END, SVLEN,
// IMPRECISE, NMARKERS, FIRST_MARKER and LAST_MARKER, and one column per sample (in order of
// first appearance) holding GT, CN, LRRS, SCORE and PV; samples without the call are missing.
// POS is the padding base before the first marker's position and END the last marker's
// position, so SVLEN (the call's length in base pairs, negative for deletions) is END - POS.
// Records are sorted by chromosome and position. The format follows path: ".bcf" is BCF,
// ".gz" bgzipped VCF, anything else plain VCF, "-" plain VCF on standard output; BCF and
// bgzipped output get a CSI or tabix index beside them. contigs lists the chromosome numbers
// of the marker map, written as contig lines named chrPrefix + number. Throws InputError when
// a row lies on a chromosome outside contigs or ends before it starts (both before the file
// is opened), or the file cannot be written.
// With family classes, every record also gets FORMAT FAMILY: the class of each sample's call
// (matched on sample, chromosome, marker indices and type), missing where it has none.
void WriteCallsVcf(const std::vector<ResultRow>& rows, const std::vector<int>& contigs,
                   const std::string& chrPrefix, const std::string& path,
                   const std::vector<FamilyClass>* family = nullptr);

}  // namespace arraycnv

#endif
