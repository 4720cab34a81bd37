#include "convert/bed_output.h"

#include <algorithm>
#include <tuple>

#include "convert/call_kind.h"
#include "convert/marker_name_text.h"
#include "formats/results_float.h"
#include "store/chromosome_name.h"

namespace arraycnv {
namespace {

struct BedLine {
    int chr;
    long long start;
    std::string text;  // the whole line without its line end, chrom first
};

}  // namespace

std::string BedText(const std::vector<ResultRow>& rows, const std::string& chrPrefix) {
    // A results file lists each sample's calls by kind within a chromosome, and sample after
    // sample, so its starts go back and forth; bedtools merge, tabix and the like refuse such
    // a BED. Lines are put in chromosome number order (X and Y last), the order of the VCF's
    // contigs, so that `bedtools intersect -sorted -g` with the genome file takes the BED and
    // the VCF together; then by start as a number, ties by the whole line.
    for (const ResultRow& row : rows) CheckCallInterval(row);
    std::vector<BedLine> lines;
    lines.reserve(rows.size());
    for (const ResultRow& row : rows) {
        const int shade = static_cast<int>(
            std::min(1000.0f, std::max(0.0f, row.secondScore * 100.0f)));
        const long long start = std::max(0LL, static_cast<long long>(row.startPosition) - 1);
        const std::string chrom = ChromosomeName(row.chr, chrPrefix);
        lines.push_back(BedLine{
            row.chr, start,
            chrom + '\t' + std::to_string(start) + '\t' + std::to_string(row.endPosition) + '\t' +
                row.sample + '\t' + std::to_string(shade) + "\t.\t" +
                (IsDeletion(row) ? "DEL" : "DUP") + '\t' + std::to_string(CopyNumberOf(row)) +
                '\t' + std::to_string(row.markerCount) + '\t' + MarkerNameText(row.firstName) +
                '\t' + MarkerNameText(row.lastName) + '\t' + ResultsFloatText(row.firstScore) +
                '\t' + ResultsFloatText(row.secondScore) + '\t' + row.pValueText});
    }
    std::sort(lines.begin(), lines.end(), [](const BedLine& a, const BedLine& b) {
        return std::tie(a.chr, a.start, a.text) < std::tie(b.chr, b.start, b.text);
    });
    std::string text =
        "#chrom\tstart\tend\tname\tscore\tstrand\tsvtype\tcn\tmarkers\tfirst_marker\t"
        "last_marker\tlrr_score\tcall_score\tp_value\n";
    for (const BedLine& line : lines) text += line.text + '\n';
    return text;
}

}  // namespace arraycnv
