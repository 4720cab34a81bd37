#ifndef ARRAYCNV_CONVERT_FINAL_REPORT_H
#define ARRAYCNV_CONVERT_FINAL_REPORT_H

#include <cstdint>
#include <string>

#include "convert/sample_files.h"

namespace arraycnv {

// What a split wrote.
struct SplitSummary {
    int samples = 0;
    std::int64_t records = 0;  // marker lines written over all samples
};

// Splits a vendor "Final Report" export ([Header] section, then [Data] with a header line
// naming "SNP Name", "Sample ID", "B Allele Freq" and "Log R Ratio"; tab- or comma-
// separated; samples in blocks or interleaved) into one intensity file per sample in
// outputs.dir and the sample list outputs.listPath. Reads the report once, line by line,
// plain, gzipped or bgzipped, from standard input when reportPath is "-". Quotes the file's
// bytes in messages as PrintableText does.
// Values are copied as written; an empty value becomes NaN. Throws InputError naming the
// file and line on a missing column, a short row or an unusable sample ID, and naming the
// file when it cannot be read or decompressed.
SplitSummary SplitFinalReport(const std::string& reportPath, const SplitOutputs& outputs,
                              bool showProgress);

}  // namespace arraycnv

#endif
