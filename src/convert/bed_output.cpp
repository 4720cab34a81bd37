#include "convert/bed_output.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "convert/call_kind.h"
#include "convert/number_format.h"

namespace arraycnv {

std::string BedText(const std::vector<ResultRow>& rows, const std::string& chrPrefix) {
    // A results file lists each sample's calls by kind within a chromosome, and sample after
    // sample, so its starts go back and forth; bedtools merge, tabix and the like refuse such
    // a BED. Sort as the VCF output does; ties keep their file order.
    for (const ResultRow& row : rows) CheckCallInterval(row);
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::make_tuple(rows[a].chr, rows[a].startPosition, rows[a].endPosition) <
               std::make_tuple(rows[b].chr, rows[b].startPosition, rows[b].endPosition);
    });
    std::string text =
        "#chrom\tstart\tend\tname\tscore\tstrand\tsvtype\tcn\tmarkers\tfirst_marker\t"
        "last_marker\tlrr_score\tcall_score\tp_value\n";
    for (const std::size_t index : order) {
        const ResultRow& row = rows[index];
        const int shade = static_cast<int>(std::min(1000.0f, std::max(0.0f, row.secondScore * 100.0f)));
        text += chrPrefix + std::to_string(row.chr) + '\t' +
                std::to_string(std::max(0LL, static_cast<long long>(row.startPosition) - 1)) + '\t' +
                std::to_string(row.endPosition) + '\t' + row.sample + '\t' +
                std::to_string(shade) + "\t.\t" + (IsDeletion(row) ? "DEL" : "DUP") + '\t' +
                std::to_string(CopyNumberOf(row)) + '\t' + std::to_string(row.markerCount) +
                '\t' + row.firstName + '\t' + row.lastName + '\t' + ScoreText(row.firstScore) +
                '\t' + ScoreText(row.secondScore) + '\t' + row.pValueText + '\n';
    }
    return text;
}

}  // namespace arraycnv
