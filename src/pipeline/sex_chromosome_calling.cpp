/*
 * Sets up the calling of chromosomes X and Y and turns the calls into results lines.
 * AppendSexChromosomeLines looks up marker names and positions in the caller that
 * PlanSexChromosomeCalling built, so each call's first and last must index that caller's markers.
 */
#include "pipeline/sex_chromosome_calling.h"

#include <cmath>

#include "detect/chromosome_calling.h"
#include "store/chromosome_number.h"

namespace arraycnv {

SexChromosomeCalling PlanSexChromosomeCalling(const Intensity& store, const SexCheckPlan& check,
                                              const HmmCalibration& calibration,
                                              const std::string& autosomeLabel) {
    // A map labelled chr1 gives chrX and chrY; one labelled 1 gives X and Y.
    const std::string prefix = autosomeLabel.starts_with("chr") ? "chr" : "";
    SexChromosomeCalling calling{SexChromosomeCaller(check.all, check.pseudoautosomal), calibration,
                                 HmmMarkers{}, prefix + "X", prefix + "Y"};
    // Copies entries 0 to autosomes + 1, so 22 autosomes give 24 entries.
    calling.autosomes.chrStart.assign(store.chrStart.data(),
                                      store.chrStart.data() + store.autosomes + 2);
    return calling;
}

void AppendSexChromosomeLines(std::string& out, const SexChromosomeCalling& calling,
                              const std::vector<SexChromosomeCall>& calls,
                              const std::string& sampleID) {
    for (const SexChromosomeCall& call : calls) {
        const ChromosomeMarkers markers{calling.caller.names(call.chr),
                                        calling.caller.positions(call.chr)};
        // Both ends count: markers 10 to 14 with an LLR of 20 give 20 / 5 = 4.
        const double perMarker = call.llr / (call.last - call.first + 1);
        // expm1 keeps tiny p-values: an expected count of 1e-20 gives 1e-20, where 1 - exp(-1e-20)
        // would round to 0.
        AppendResultLine(out, sampleID, call.chr == kChromosomeX ? calling.xLabel : calling.yLabel,
                         markers, call.first, call.last, call.copies, static_cast<float>(call.llr),
                         static_cast<float>(perMarker),
                         static_cast<float>(-std::expm1(-call.expected)));
    }
}

}  // namespace arraycnv
