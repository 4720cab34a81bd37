#ifndef ARRAYCNV_COHORT_CALL_SET_H
#define ARRAYCNV_COHORT_CALL_SET_H

#include <string>
#include <vector>

namespace arraycnv {

// The two files of calls the tools read: the caller's classic results file (14 tab-separated
// fields, no header) and the calls table of `arraycnv call` (tab-separated, a header line
// naming sample, chr, start, end, markers, first_marker, last_marker, type, cn, score, p,
// qual and qc, in any order and with other columns beside them).
// A CNV VCF (a name ending .vcf or .vcf.gz) is read as a third: its records, and the calls
// its genotypes hold (cohort/vcf_calls.h).
enum class CallFormat { kResults, kCallsTable, kVcf };

// One call of either file, with the line it was read from so that a call kept is written
// back exactly as it was.
struct Call {
    std::string sample;
    int chr = 0;           // as store/chromosome_number.h numbers it
    std::string chrLabel;  // as written: "7", "chr7", "X"
    long long start = 0;   // position of the first marker
    long long end = 0;     // position of the last marker (inclusive)
    int markers = 0;
    int firstIndex = 0;  // 1-based marker indices of the chromosome; 0 in a calls table
    int lastIndex = 0;
    std::string firstMarker;
    std::string lastMarker;
    int copies = 2;            // copy number: the results type code, the table's cn
    std::string type;          // as written: the type code, or the table's type word
    double score = 0.0;        // results: the first score; table: score
    double secondScore = 0.0;  // results only
    double p = 0.0;            // NaN where the table writes none
    double qual = 0.0;         // NaN in a results file, which has none
    std::string qc;            // the table's qc verdict; "" in a results file
    std::string text;          // the line as read, without its line end
    long line = 0;             // 1-based line of the file

    // Bases from start to end.
    long long length() const { return end - start + 1; }
};

// Fewer copies than normal: 0 or 1 (the caller writes no one-copy call of a male's X or Y).
inline bool IsLossCall(const Call& call) { return call.copies < 2; }

// The calls of one file, in file order.
struct CallSet {
    std::string path;
    CallFormat format = CallFormat::kResults;
    std::vector<std::string> columns;  // a calls table's header, column by column
    std::string vcfHeader;             // a VCF's meta and #CHROM lines
    std::vector<Call> calls;           // a VCF's records, without sample
    std::vector<Call> carriers;        // a VCF's calls of samples (empty for the other formats)
};

// The calls of samples: a VCF's carriers, the other files' calls.
inline const std::vector<Call>& SampleCalls(const CallSet& set) {
    return set.format == CallFormat::kVcf ? set.carriers : set.calls;
}

// Throws InputError when set is a VCF: command names what needs a results file or calls table.
void RequireCallsFile(const CallSet& set, const std::string& command);

// Reads a results file or calls table, told apart by the first non-empty line: a calls
// table's starts with "sample\t"; or a VCF, by its name (ReadVcfCalls). Empty lines are skipped.
// Throws InputError naming the file and line when it cannot be read, a results line is malformed
// (as ReadResultsFile says), the header lacks a column, or a row has another number of fields than
// the header or a value that does not parse.
CallSet ReadCallSet(const std::string& path);

// The file of calls in set's format: its header line for a calls table (its header lines for
// a VCF, whose calls are its records), then each call's line, each ended by '\n'.
std::string CallSetText(const CallSet& set, const std::vector<const Call*>& calls);

// A call's line in set's format from its fields (not its text), for calls a tool makes: a
// calls table's columns that are not a call field are written ".". A results line's p-value
// and scores are written as a stream writes a float by default.
std::string CallLine(const CallSet& set, const Call& call);

}  // namespace arraycnv

#endif
