#include "simulate/cohort.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "model/reference_streams.h"
#include "simulate/intensity_writer.h"
#include "simulate/sex_chromosome_cnvs.h"
#include "simulate/x_loss.h"
#include "formats/sample_sexes.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"

namespace arraycnv {

Rng ReferenceFounderRng(std::uint64_t referenceSeed) {
    return Rng(ReferenceStreamSeed(referenceSeed, ReferenceStream::kFounders));
}

namespace {

// The families of per-sample streams: sample k's stream of a family is its base + k. Each base
// lies far above the samples' own streams (k) and the next family's samples, so no two draws
// share their numbers (the common CNVs' places and carriers take 1 << 48 and 1 << 46).
enum class SampleStream : std::uint64_t {
    kGcWave = std::uint64_t{1} << 40,
    kSexChromosomes = std::uint64_t{1} << 41,  // the X and Y markers' signals
    kSexChromosomeCnvs = std::uint64_t{1} << 42,
    kMosaicPlacement = std::uint64_t{1} << 43,
    kMosaicSignals = std::uint64_t{1} << 44,
    kXLoss = std::uint64_t{1} << 45,  // the share of cells of a loss of X and its signals
    kPhasing = std::uint64_t{1} << 47,
};

Rng SampleRng(const CohortSettings& settings, SampleStream family, int k) {
    return Rng::ForStream(settings.seed,
                          static_cast<std::uint64_t>(family) + static_cast<std::uint64_t>(k));
}

}  // namespace

namespace {

// Sample k's CNVs: its own (when it carries CNVs), apart from the common CNVs' places, and
// the common CNVs it carries (carried, from CommonCnvCarriers), sorted by place. Without
// common CNVs its own are what PlantCnvs draws, as before there were any.
std::vector<PlantedCnv> PlantSampleCnvs(const std::vector<int>& starts,
                                        const CohortSettings& settings,
                                        const std::vector<CommonCnv>& common, bool carriesOwn,
                                        const std::vector<PlantedCnv>& carried, Rng& rng) {
    std::vector<PlantedCnv> cnvs;
    if (carriesOwn && common.empty()) return PlantCnvs(starts, settings.planting, rng);
    if (common.empty()) return cnvs;
    std::vector<PlantedCnv> places;
    for (const CommonCnv& cnv : common) places.push_back(cnv.place);
    if (carriesOwn)
        cnvs = PlantCnvsAvoiding(starts, settings.planting, settings.planting.cnvs,
                                 TwoCopyCnvNumbers(settings.planting), places, rng);
    cnvs.insert(cnvs.end(), carried.begin(), carried.end());
    SortByPlace(cnvs);
    return cnvs;
}

}  // namespace

double SampleGcWaveAmplitude(const CohortSettings& settings, int k) {
    if (settings.gcWave == 0.0) return 0.0;
    Rng rng = SampleRng(settings, SampleStream::kGcWave, k);
    return settings.gcWave * (0.75 + 0.5 * rng.uniform());
}

SampleSettings SignalOfSample(const CohortSettings& settings, int k) {
    SampleSettings signal = settings.signal;
    if (settings.gcWave != 0.0) {
        signal.gcWaveShape = &settings.gcWaveShape;
        signal.gcWaveAmplitude = SampleGcWaveAmplitude(settings, k);
    }
    return signal;
}

std::string SampleId(const CohortSettings& settings, int k) {
    const int width = std::max<int>(2, static_cast<int>(std::to_string(settings.samples).size()));
    std::string number = std::to_string(k + 1);
    return settings.idPrefix + std::string(width - number.size(), '0') + number;
}

std::vector<TruthCnv> TruthOfSample(const std::string& id, const MarkerMap& map,
                                    const std::vector<PlantedCnv>& cnvs) {
    const std::vector<int> starts = ChromosomeStarts(map);
    std::vector<TruthCnv> truth;
    for (const PlantedCnv& cnv : cnvs) {
        const int first = starts[cnv.chr] + cnv.first;
        const int last = starts[cnv.chr] + cnv.last;
        truth.push_back({id, cnv.chr, map.name[first], map.name[last], map.pos[first],
                         map.pos[last], cnv.cn, cnv.first + 1, cnv.last + 1});
    }
    return truth;
}

std::filesystem::path MakeOutputFolder(const std::string& outDir) {
    const std::filesystem::path dir = std::filesystem::absolute(outDir);
    // The caller splits its sample list at white space.
    if (dir.string().find_first_of(" \t\n\r") != std::string::npos)
        throw InputError("Output folder " + dir.string() +
                         " contains white space, which a sample list cannot hold");
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        throw InputError("Output folder " + outDir + " could not be created: " + error.message());
    return dir;
}

namespace {

// Everything drawn for the cohort before the first file is written, so that a cohort whose
// CNVs do not fit stops with nothing written; indexed by sample.
struct CohortPlan {
    std::vector<CommonCnv> common;
    // Each sample's own stream, which goes on from its planting to its signals.
    std::vector<Rng> rngs;
    std::vector<std::vector<PlantedCnv>> cnvs;
    std::vector<std::vector<PlantedCnv>> carriedCommon;
    std::vector<std::vector<SexChromosomeCnv>> onXY;
    std::vector<std::vector<PlantedMosaic>> mosaicEvents;
};

// Sample k's CNVs, and for a sample that carries CNVs its mosaic events and its X and Y CNVs,
// each from its own stream.
void PlanSample(const MarkerMap& map, const std::vector<int>& starts,
                const CohortSettings& settings, int k, CohortPlan& plan) {
    const auto at = static_cast<std::size_t>(k);
    plan.rngs.push_back(Rng::ForStream(settings.seed, static_cast<std::uint64_t>(k)));
    const bool carrier = k < settings.samples - settings.nullSamples;
    plan.cnvs[at] = PlantSampleCnvs(starts, settings, plan.common, carrier, plan.carriedCommon[at],
                                    plan.rngs.back());
    if (!carrier) return;
    if (settings.mosaicEvents.events > 0) {
        Rng placement = SampleRng(settings, SampleStream::kMosaicPlacement, k);
        plan.mosaicEvents[at] = PlantMosaicEvents(map, settings.mosaicEvents, plan.cnvs[at],
                                                  placement);
    }
    if (settings.sexChromosomes) {
        Rng cnvRng = SampleRng(settings, SampleStream::kSexChromosomeCnvs, k);
        plan.onXY[at] = PlantSexChromosomeCnvs(
            *settings.sexChromosomes, IsMaleSample(k, settings.maleShare), settings.planting,
            settings.sexChromosomeCnvs, cnvRng);
    }
}

CohortPlan PlanCohort(const MarkerMap& map, const std::vector<int>& starts,
                      const CohortSettings& settings) {
    CohortPlan plan;
    const auto samples = static_cast<std::size_t>(settings.samples);
    plan.cnvs.resize(samples);
    plan.onXY.resize(samples);
    plan.mosaicEvents.resize(samples);
    if (settings.commonCnvs > 0)
        plan.common = DrawCommonCnvs(starts, settings.planting, settings.commonCnvs, settings.seed);
    plan.carriedCommon = CommonCnvCarriers(plan.common, settings.seed, settings.samples);
    for (int k = 0; k < settings.samples; ++k) PlanSample(map, starts, settings, k, plan);
    return plan;
}

// The signal buffers, reused from sample to sample.
struct SampleBuffers {
    std::vector<float> lrr, baf;
    std::vector<float> sexLrr, sexBaf;
    std::vector<std::int8_t> bAlleles;
    std::vector<MosaicEventAlleles> eventAlleles;
};

// The cohort's outputs as they are written: each sample's intensity file at once, the tables
// filled sample by sample and written at the end.
class CohortWriter {
public:
    CohortWriter(const MarkerMap& map, const HaplotypeMosaic& mosaic,
                 const CohortSettings& settings, std::filesystem::path dir, CohortVcf* vcf)
        : map_(map), mosaic_(mosaic), settings_(settings), dir_(std::move(dir)), vcf_(vcf) {
        files_.sampleList = (dir_ / "samples.list").string();
        files_.truth = (dir_ / "truth.tsv").string();
    }

    // Draws sample k's signals from its plan, writes its intensity file (and its VCF columns)
    // and adds it to the tables.
    void writeSample(int k, CohortPlan& plan);
    // The sample list, the truth, and the tables of the options that have one; the paths.
    CohortFiles writeTables(const CohortPlan& plan);

private:
    // Sample k's X and Y signals, written with its autosomes'; their truth rows.
    std::vector<TruthCnv> writeWithSexChromosomes(int k, const std::string& id,
                                                  const std::string& path,
                                                  const std::vector<SexChromosomeCnv>& cnvs);

    const MarkerMap& map_;
    const HaplotypeMosaic& mosaic_;
    const CohortSettings& settings_;
    const std::filesystem::path dir_;
    CohortVcf* vcf_;
    CohortFiles files_;
    std::vector<TruthCnv> truth_;
    std::vector<MosaicTruthRow> mosaicTruth_;
    std::string list_;
    std::string sexes_;
    SampleBuffers buffers_;
};

void CohortWriter::writeSample(int k, CohortPlan& plan) {
    const auto at = static_cast<std::size_t>(k);
    const std::string id = SampleId(settings_, k);
    SimulateSampleSignals(map_, mosaic_, plan.cnvs[at], SignalOfSample(settings_, k), plan.rngs[at],
                          buffers_.lrr, buffers_.baf, vcf_ ? &buffers_.bAlleles : nullptr);
    const std::vector<PlantedMosaic>& events = plan.mosaicEvents[at];
    const bool phased = vcf_ && settings_.phasing.phased;
    if (!events.empty()) {
        Rng eventRng = SampleRng(settings_, SampleStream::kMosaicSignals, k);
        ApplyMosaicEvents(map_, mosaic_, events, settings_.signal, eventRng, buffers_.lrr,
                          buffers_.baf, phased ? &buffers_.eventAlleles : nullptr);
        for (MosaicTruthRow& row : MosaicTruthOfSample(id, map_, events))
            mosaicTruth_.push_back(std::move(row));
    }
    if (phased) {
        if (events.empty()) buffers_.eventAlleles.clear();
        Rng phasingRng = SampleRng(settings_, SampleStream::kPhasing, k);
        PhaseGenotypes(map_, events, buffers_.eventAlleles, settings_.phasing, phasingRng,
                       buffers_.bAlleles);
    }
    const std::string path = (dir_ / (id + ".txt")).string();
    std::vector<TruthCnv> sexTruth;
    if (settings_.sexChromosomes) {
        sexTruth = writeWithSexChromosomes(k, id, path, plan.onXY[at]);
    } else {
        WriteIntensityFile(path, id, map_, buffers_.baf, buffers_.lrr);
        if (vcf_) vcf_->add(id, buffers_.baf, buffers_.lrr, buffers_.bAlleles);
    }
    for (TruthCnv& t : TruthOfSample(id, map_, plan.cnvs[at])) truth_.push_back(std::move(t));
    for (TruthCnv& t : sexTruth) truth_.push_back(std::move(t));
    files_.intensityFiles.push_back(path);
    list_ += path + "\t" + id + "\n";
}

std::vector<TruthCnv> CohortWriter::writeWithSexChromosomes(
    int k, const std::string& id, const std::string& path,
    const std::vector<SexChromosomeCnv>& cnvs) {
    const SexChromosomeReference& reference = *settings_.sexChromosomes;
    const bool male = IsMaleSample(k, settings_.maleShare);
    Rng sexRng = SampleRng(settings_, SampleStream::kSexChromosomes, k);
    SimulateSexChromosomeSignals(reference, male, cnvs, settings_.signal, sexRng, buffers_.sexLrr,
                                 buffers_.sexBaf);
    const std::vector<double>& xLoss = settings_.mosaicEvents.xLossFractions;
    if (!male && !xLoss.empty() && k < settings_.samples - settings_.nullSamples) {
        Rng xRng = SampleRng(settings_, SampleStream::kXLoss, k);
        const double f = xLoss[static_cast<std::size_t>(xRng.below(xLoss.size()))];
        ApplyXLoss(reference, cnvs, f, settings_.signal, xRng, buffers_.sexLrr, buffers_.sexBaf);
        mosaicTruth_.push_back(XLossTruth(id, map_, reference.markers, f));
    }
    std::vector<TruthCnv> sexTruth = TruthOfSexChromosomeCnvs(id, reference.markers, cnvs);
    const SexChromosomeSignals signals{reference.markers.name, buffers_.sexBaf, buffers_.sexLrr};
    WriteIntensityFile(path, id, map_, buffers_.baf, buffers_.lrr, &signals);
    if (vcf_) vcf_->add(id, buffers_.baf, buffers_.lrr, buffers_.bAlleles, &signals);
    sexes_ += SampleSexLine(id, male);
    return sexTruth;
}

void WriteText(const std::string& path, const std::string& text, const char* what) {
    std::ofstream out(path);
    out << text;
    out.close();
    if (!out) throw WriteFailure(what, path);
}

CohortFiles CohortWriter::writeTables(const CohortPlan& plan) {
    WriteText(files_.sampleList, list_, "Sample list");
    WriteTruthFile(files_.truth, truth_);
    if (settings_.mosaicEvents.events > 0 ||
        (settings_.sexChromosomes && !settings_.mosaicEvents.xLossFractions.empty())) {
        files_.mosaicTruth = (dir_ / "mosaic_truth.tsv").string();
        WriteMosaicTruth(files_.mosaicTruth, mosaicTruth_);
    }
    if (!plan.common.empty())
        files_.commonCnvs = WriteCommonCnvFile(dir_.string(), plan.common, map_,
                                               plan.carriedCommon);
    if (settings_.sexChromosomes) {
        files_.sexes = (dir_ / "sexes.tsv").string();
        WriteText(files_.sexes, sexes_, "Sex file");
    }
    return files_;
}

}  // namespace

CohortFiles SimulateCohort(const MarkerMap& map, const CohortSettings& settings,
                           const std::string& outDir,
                           const std::function<void(int, const std::string&)>& progress,
                           CohortVcf* vcf) {
    Rng founderRng = ReferenceFounderRng(settings.referenceSeed);
    const HaplotypeMosaic mosaic(map, settings.mosaic, founderRng);
    const std::vector<int> starts = ChromosomeStarts(map);
    if (settings.gcWave != 0.0 &&
        settings.gcWaveShape.size() != static_cast<std::size_t>(map.size()))
        throw InputError("GC wave shape has " + std::to_string(settings.gcWaveShape.size()) +
                         " markers, the map " + std::to_string(map.size()));
    CohortPlan plan = PlanCohort(map, starts, settings);
    CohortWriter writer(map, mosaic, settings, MakeOutputFolder(outDir), vcf);
    for (int k = 0; k < settings.samples; ++k) {
        writer.writeSample(k, plan);
        if (progress) progress(k, SampleId(settings, k));
    }
    return writer.writeTables(plan);
}

}  // namespace arraycnv
