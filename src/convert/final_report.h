#ifndef ARRAYCNV_CONVERT_FINAL_REPORT_H
#define ARRAYCNV_CONVERT_FINAL_REPORT_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/sample_files.h"

namespace arraycnv {

// What a split wrote.
struct SplitSummary {
    int samples = 0;
    std::int64_t records = 0;  // marker lines written over all samples
};

class ReportReader;

// One line of a Final Report's [Data] section: the four fields a caller reads, trimmed. The
// views are valid until the next line is read.
struct FinalReportRecord {
    std::string_view sample, name, baf, lrr;
};

// The records of a vendor "Final Report" export ([Header] section, then [Data] with a header
// line naming "SNP Name", "Sample ID", "B Allele Freq" and "Log R Ratio"; tab- or comma-
// separated), read once, line by line, plain, gzipped or bgzipped, from standard input when
// path is "-". Empty lines are skipped.
class FinalReportRecords {
public:
    // Opens the report and reads up to its column header. Throws InputError naming the file
    // when it cannot be opened or has no [Data] section, and naming the line on a column
    // header without the four columns.
    explicit FinalReportRecords(const std::string& path);
    ~FinalReportRecords();
    FinalReportRecords(const FinalReportRecords&) = delete;
    FinalReportRecords& operator=(const FinalReportRecords&) = delete;

    // The next record; false at the end. Throws InputError naming the file and line on a short
    // row or an empty "SNP Name", and naming the file when it cannot be read or decompressed.
    bool next(FinalReportRecord& record);
    // Throws InputError "<file>:<line>: what" for the line last read, quoting its bytes as
    // PrintableText does.
    [[noreturn]] void fail(const std::string& what) const;

    long lineNumber() const;
    const std::string& name() const;  // as messages name the report
    // Bytes of the file read so far, as stored (compressed), for a progress bar over its size.
    std::int64_t bytes() const;

private:
    std::unique_ptr<ReportReader> reader_;
    char delimiter_ = '\t';
    std::vector<std::string_view> fields_;
    std::array<int, 4> column_{};
    int needed_ = 0;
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
