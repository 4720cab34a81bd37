/*
 * Runs the detectors over a sample by passing the chromosome visitor a callback that fills the
 * outcome's call slots and progress text. The quality figures arrive once the visits are over.
 */
#include "pipeline/classic_calling.h"

#include "detect/refined_calling.h"
#include "pipeline/chromosome_visits.h"

namespace arraycnv {

SampleOutcome CallSample(const SampleReference& ref, Vector<float>& lrr, Vector<float>& baf,
                         int minLen, int chrid, bool refine) {
    SampleOutcome outcome;
    // Slots are indexed by chromosome number, so 22 autosomes need 23 slots and slot 0 stays
    // empty.
    outcome.calls.resize(static_cast<std::size_t>(ref.store.autosomes) + 1);
    outcome.quality = NormaliseAndVisitChromosomes(
        ref, lrr, baf, chrid,
        [&](int c, const Vector<float>& chrLRR, const Vector<float>& chrBAF,
            const ChromosomeReference& chromosome) {
            outcome.progress += ' ';
            outcome.progress += std::to_string(c);
            outcome.calls[static_cast<std::size_t>(c)] =
                refine ? CallChromosomeRefined(chrLRR, chrBAF, minLen, chromosome)
                       : CallChromosome(chrLRR, chrBAF, minLen, chromosome);
        });
    // Repeats the gate the visitor applied to the same figure, so it also holds when chrid matched
    // no autosome.
    outcome.called = PassesQualityGate(outcome.quality[1]);
    return outcome;
}

}  // namespace arraycnv
