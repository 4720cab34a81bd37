#include "convert/bed_output.h"

#include <algorithm>

#include "convert/call_kind.h"
#include "convert/number_format.h"

namespace arraycnv {

std::string BedText(const std::vector<ResultRow>& rows, const std::string& chrPrefix) {
    std::string text =
        "#chrom\tstart\tend\tname\tscore\tstrand\tsvtype\tcn\tmarkers\tfirst_marker\t"
        "last_marker\tlrr_score\tcall_score\tp_value\n";
    for (const ResultRow& row : rows) {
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
