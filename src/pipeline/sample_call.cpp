#include "pipeline/sample_call.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "hmm/hmm_rows.h"
#include "mosaic/loss_of_x.h"
#include "mosaic/loss_of_y.h"
#include "mosaic/mosaic_table.h"
#include "pipeline/classic_calling.h"
#include "formats/qc_table.h"
#include "pipeline/quality_line.h"
#include "store/chromosome_number.h"

namespace arraycnv {
namespace {

// Against the autosomes' LRR as read, before any adjustment.
std::optional<SampleSex> CheckSex(const SamplePlan& plan, const SampleSignals& signals,
                                  std::ostream& err) {
    if (!plan.sexCheck) return std::nullopt;
    SampleSex sex = CheckSampleSex(*plan.sexCheck, signals.id, signals.x, signals.lrr);
    if (sex.check == "contradicts")
        err << "\nSex check: sample " << signals.id << " is given as " << sex.sex
            << ", its chromosome X signal says " << sex.figures->sex;
    return sex;
}

// The QC row's figures of the LRR as read and of the sex check.
std::optional<QcRow> StartQcRow(const SamplePlan& plan, const SampleSignals& signals,
                                const std::optional<SampleSex>& sex) {
    if (!plan.qcMarkers) return std::nullopt;
    QcRow qc;
    qc.sample = signals.id;
    qc.read = MeasureWaviness(signals.lrr, *plan.qcMarkers);
    if (sex) {
        qc.sex = sex->sex;
        qc.sexCheck = sex->check;
        if (sex->figures) {
            qc.xHetShare = sex->figures->hetShare;
            qc.xLrrShift = sex->figures->lrrShift;
        }
    }
    return qc;
}

// The noise of all autosomes, which the likelihood caller measures with -chrid 0 and X and
// Y always, measured once for both when the run calls both (their chromosome spans are the
// store's alike); nothing otherwise.
std::optional<SampleNoise> SharedAutosomeNoise(const SamplePlan& plan, const SampleOutcome& outcome,
                                               const Vector<float>& rawLRR,
                                               const Vector<float>& rawBAF) {
    if (!outcome.called || !plan.hmm || !plan.sexChromosomes || plan.chrid != 0)
        return std::nullopt;
    const HmmMarkers& markers = plan.hmm->reference->markers();
    if (markers.chrStart != plan.sexChromosomes->autosomes.chrStart) return std::nullopt;
    return MeasureSampleNoise(markers, rawLRR.data(), rawBAF.data(), 0);
}

// The autosomes' rows: the likelihood caller's with --hmm (against noise when measured
// already), else the detectors'.
void AppendAutosomeRows(const SamplePlan& plan, const SampleOutcome& outcome, const std::string& id,
                        const Vector<float>& rawLRR, const Vector<float>& rawBAF,
                        const std::optional<SampleNoise>& noise, std::string& lines) {
    if (!outcome.called) return;
    const Intensity& store = plan.reference.store;
    if (plan.hmm) {
        const LikelihoodReference& reference = *plan.hmm->reference;
        const std::vector<MarkerSpan> spans = ReportedSpans(outcome.calls);
        const std::vector<HmmCall> calls =
            noise ? CallSampleLikelihood(reference, *noise, rawLRR.data(), rawBAF.data(),
                                         plan.chrid, plan.minLength, spans, plan.hmm->calibration)
                  : CallSampleLikelihood(reference, rawLRR.data(), rawBAF.data(), plan.chrid,
                                         plan.minLength, spans, plan.hmm->calibration);
        AppendHmmResultLines(lines, calls, id, store);
        return;
    }
    for (int c = 1; c <= store.autosomes; ++c) {
        if (plan.chrid != 0 && plan.chrid != c) continue;
        AppendResultLines(lines, outcome.calls[c], id, store.chrLabel[c],
                          ChromosomeMarkers{store.markerName[c], store.markerPosition[c]},
                          plan.pDelColumn, plan.pDupColumn, plan.tails);
    }
}

// X and Y, called by the likelihood model against the noise of all autosomes (whichever of
// them -chrid calls; sharedNoise when measured already), when -chrid names none of the
// autosomes.
void AppendSexChromosomeRows(const SamplePlan& plan, const SampleSignals& signals,
                             const std::optional<SampleSex>& sex, const Vector<float>& rawLRR,
                             const Vector<float>& rawBAF,
                             const std::optional<SampleNoise>& sharedNoise, std::ostream& err,
                             std::string& lines) {
    const SexChromosomeCalling& calling = *plan.sexChromosomes;
    const int chr = IsSexChromosome(plan.chrid) ? plan.chrid : 0;
    if (plan.chrid != 0 && chr == 0) return;
    const SampleNoise noise = sharedNoise ? *sharedNoise
                                          : MeasureSampleNoise(calling.autosomes, rawLRR.data(),
                                                               rawBAF.data(), 0);
    const char callingSex = sex ? sex->callingSex() : 'U';
    if (callingSex == 'U') err << "\nSex chromosomes: not called, the sample's sex is unknown";
    AppendSexChromosomeLines(
        lines, calling,
        calling.caller.call(signals.x, noise, callingSex, chr, plan.minLength, calling.calibration),
        signals.id);
}

// Whether the sample's X is read for mosaic events as a woman's: given or inferred female, or
// of unknown sex with a woman's share of heterozygous X markers, which a loss of X in a
// quarter of her cells or more leaves her while its LRR reads as a man's.
bool ReadsAsWoman(const std::optional<SampleSex>& sex) {
    if (!sex) return false;
    const char callingSex = sex->callingSex();
    return callingSex == 'F' ||
           (callingSex == 'U' && sex->figures && sex->figures->hetShare >= kFemaleHetShare);
}

// The sample's mosaic events (those of plan.chrid only when set) as table rows: the
// autosomes', then in a run that calls X and Y a woman's X events or a man's loss of Y; each
// but the loss of Y with its false-call rate where the reference is calibrated.
std::string MosaicRows(const SamplePlan& plan, const SampleSignals& signals,
                       const std::optional<SampleSex>& sex, const Vector<float>& rawLRR,
                       const Vector<float>& rawBAF) {
    const MosaicPlan& mosaic = *plan.mosaic;
    const int chrid = plan.chrid;
    const MosaicSample sample = MeasureMosaicSample(mosaic.markers, rawLRR.data(), rawBAF.data());
    std::vector<MosaicEvent> events;
    if (!IsSexChromosome(chrid))
        events = CallMosaicEventsAgainst(
            sample.model, sample.lrr, mosaic.markers, rawLRR.data(), rawBAF.data(),
            signals.phase.empty() ? nullptr : signals.phase.data(), mosaic.settings);
    if (chrid != 0 && !IsSexChromosome(chrid)) {
        const std::string& label = plan.reference.store.chrLabel[chrid];
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [&](const MosaicEvent& e) { return e.chr != label; }),
                     events.end());
    }
    const char callingSex = sex ? sex->callingSex() : 'U';
    if (plan.sexChromosomes && ReadsAsWoman(sex) && (chrid == 0 || chrid == kChromosomeX))
        for (MosaicEvent& event :
             CallWomanXEvents(sample, mosaic.x, signals.x.lrr, signals.x.baf, mosaic.settings))
            events.push_back(std::move(event));
    if (mosaic.calibration) {
        const long markers = static_cast<long>(mosaic.markers.position.size());
        for (MosaicEvent& event : events)
            event.falseCallRate = ExpectedMosaicNullEvents(*mosaic.calibration, markers, event.lod);
    }
    if (plan.sexChromosomes && plan.sexCheck && callingSex == 'M' &&
        (chrid == 0 || chrid == kChromosomeY)) {
        const SexCheckPlan& sexes = *plan.sexCheck;
        if (const auto lossOfY = CallLossOfY(sexes.all, sexes.pseudoautosomal, signals.x.lrr,
                                             mosaic.settings))
            events.push_back(*lossOfY);
    }
    std::string rows;
    AppendMosaicRows(rows, signals.id, events);
    return rows;
}

}  // namespace

SampleCallResult CallOneSample(const SamplePlan& plan, SampleSignals& signals) {
    SampleCallResult result;
    std::ostringstream err;
    const std::optional<SampleSex> sex = CheckSex(plan, signals, err);
    err << "\nNormalizing:... ";
    std::optional<QcRow> qc = StartQcRow(plan, signals, sex);
    if (plan.gcAdjust) {
        AdjustLrrForGc(signals.lrr, *plan.gcAdjust);
        if (qc) qc->adjusted = MeasureWaviness(signals.lrr, *plan.qcMarkers);
    }
    if (qc) qc->signal = MeasureSignalFigures(signals.lrr, signals.baf, *plan.qcMarkers);
    // The likelihood and mosaic callers read the signals as read (GC-adjusted with
    // --gc-adjust); normalisation rewrites them.
    const bool likelihoods = plan.hmm || plan.sexChromosomes || plan.mosaic;
    const Vector<float> rawLRR = likelihoods ? signals.lrr : Vector<float>();
    const Vector<float> rawBAF = likelihoods ? signals.baf : Vector<float>();
    const SampleOutcome outcome = CallSample(plan.reference, signals.lrr, signals.baf,
                                             plan.minLength, plan.chrid,
                                             plan.refine || plan.hmm != nullptr);
    result.qualityLine = QualityLine(signals.id, outcome.quality);
    result.qualityLineAt = err.str().size();
    err << "\nCalling CNV:... " << outcome.progress;
    const std::optional<SampleNoise> noise = SharedAutosomeNoise(plan, outcome, rawLRR, rawBAF);
    AppendAutosomeRows(plan, outcome, signals.id, rawLRR, rawBAF, noise, result.rows);
    if (outcome.called && plan.sexChromosomes)
        AppendSexChromosomeRows(plan, signals, sex, rawLRR, rawBAF, noise, err, result.rows);
    if (outcome.called && plan.mosaic)
        result.mosaicRows = MosaicRows(plan, signals, sex, rawLRR, rawBAF);
    result.quality = outcome.quality;
    result.called = outcome.called;
    if (qc) {
        qc->quality = outcome.quality;
        qc->called = outcome.called;
        qc->calls = static_cast<int>(std::count(result.rows.begin(), result.rows.end(), '\n'));
        result.qcRow = QcLine(*qc, plan.qcLimits);
    }
    result.messages = err.str();
    return result;
}

}  // namespace arraycnv
