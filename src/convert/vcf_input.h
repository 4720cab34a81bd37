#ifndef ARRAYCNV_CONVERT_VCF_INPUT_H
#define ARRAYCNV_CONVERT_VCF_INPUT_H

#include <string>

#include "convert/final_report.h"
#include "convert/sample_files.h"

namespace arraycnv {

// Splits a multi-sample VCF or BCF (plain, bgzipped or BCF, read through htslib) whose records
// carry FORMAT/BAF and FORMAT/LRR into one intensity file per sample, the sample list and a
// marker map with a "Name\tChr\tPosition\tPFB" header: ID (CHROM:POS when the ID is missing),
// CHROM without a "chr" prefix, POS, and the cohort's B-allele frequency from FORMAT/GT
// (2 for copy-number probes, named cn*, whose missing BAF is written as 0; -1 when no sample
// is called).
// Reads one record at a time. Throws InputError when the file cannot be read or lacks the
// BAF or LRR tag.
SplitSummary SplitVcf(const std::string& vcfPath, const SplitOutputs& outputs, bool showProgress);

}  // namespace arraycnv

#endif
