#ifndef ARRAYCNV_COHORT_VCF_CALLS_H
#define ARRAYCNV_COHORT_VCF_CALLS_H

#include <string>
#include <vector>

#include "cohort/call_set.h"

namespace arraycnv {

// True for a path that names a VCF: ".vcf" or ".vcf.gz" at its end.
bool IsVcfPath(const std::string& path);

// The records of a CNV VCF (this tool's cohort VCF, arraycnv-convert vcf-out's) and the calls
// its genotypes hold.
struct VcfCalls {
    std::string header;          // the meta lines and the #CHROM line, each ended by '\n'
    std::vector<Call> records;   // one per record: no sample, text the record's line
    std::vector<Call> carriers;  // one per sample with an alternate allele, record by record
};

// Reads a VCF, plain or bgzipped. A record's call: start POS + 1 (after REF's padding base),
// end INFO END, markers INFO NMARKERS (0 without), type INFO SVTYPE (or the ALT's symbol),
// copy number 1 for a DEL and 3 for a DUP, score and QUAL the QUAL column (NaN for "."),
// no p. A carrier's copy number is its FORMAT CN where given, else 2 less (DEL) or more (DUP)
// the alternate alleles of its GT. Throws InputError naming the file and line when it cannot
// be read, lacks the #CHROM line, a record has another number of columns than the header, a
// contig no results file can name, or neither a DEL nor a DUP.
VcfCalls ReadVcfCalls(const std::string& path);

}  // namespace arraycnv

#endif
