/*
 * Converts between the caller's spans and the results file at both ends of the likelihood caller:
 * other calls go in as candidate spans, finished calls come out as text lines. Marker indices stay
 * 0-based within the chromosome.
 */
#include "hmm/hmm_rows.h"

#include <cmath>

#include "formats/results_file.h"

namespace arraycnv {

std::vector<MarkerSpan> ReportedSpans(const std::vector<ChromosomeCalls>& calls) {
    std::vector<MarkerSpan> spans;
    // Slot 0 is passed over because chromosomes count from 1.
    for (int c = 1; c < static_cast<int>(calls.size()); ++c) {
        const ChromosomeCalls& chromosome = calls[static_cast<std::size_t>(c)];
        // Columns 0 and 1 hold the first and last marker; the score sits in column 2 for deletions
        // but 3 for duplications.
        const auto add = [&](const Matrix<int>& table, int scoreColumn, int type) {
            for (int i = 0; i < table.num_rows(); ++i)
                if (ReachesReportLimit(table[i][scoreColumn]))
                    spans.push_back(MarkerSpan{c, table[i][0], table[i][1], type});
        };
        add(chromosome.homozygous, 2, kHomozygousDeletionType);
        add(chromosome.oneCopy, 2, kDeletionType);
        add(chromosome.duplication, 3, kDuplicationType);
    }
    return spans;
}

void AppendHmmResultLines(std::string& out, const std::vector<HmmCall>& calls,
                          const std::string& sampleID, const Intensity& store) {
    for (const HmmCall& call : calls) {
        const MarkerSpan& s = call.span;
        const ChromosomeMarkers markers{store.markerName[s.chr], store.markerPosition[s.chr]};
        const double perMarker = call.llr / (s.last - s.first + 1);
        // expm1 keeps the digits of a tiny p-value: for an expected count of 1e-18, 1 - exp(-x)
        // would round to 0.
        AppendResultLine(out, sampleID, store.chrLabel[s.chr], markers, s.first, s.last, s.type,
                         static_cast<float>(call.llr), static_cast<float>(perMarker),
                         static_cast<float>(-std::expm1(-call.expected)));
    }
}

}  // namespace arraycnv
