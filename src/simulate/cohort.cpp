#include "simulate/cohort.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "model/reference_streams.h"
#include "simulate/intensity_writer.h"
#include "simulate/sex_chromosome_cnvs.h"
#include "formats/sample_sexes.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"

namespace arraycnv {

Rng ReferenceFounderRng(std::uint64_t referenceSeed) {
    return Rng(ReferenceStreamSeed(referenceSeed, ReferenceStream::kFounders));
}

// Sample k's stream for its X and Y markers: far above the samples' own and the waves'.
Rng SexChromosomeRng(const CohortSettings& settings, int k) {
    constexpr std::uint64_t kSexChromosomeStreams = std::uint64_t{1} << 41;
    return Rng::ForStream(settings.seed, kSexChromosomeStreams + static_cast<std::uint64_t>(k));
}

// Sample k's stream for the CNVs on its X and Y, apart from their signals' stream.
Rng SexChromosomeCnvRng(const CohortSettings& settings, int k) {
    constexpr std::uint64_t kSexChromosomeCnvStreams = std::uint64_t{1} << 42;
    return Rng::ForStream(settings.seed, kSexChromosomeCnvStreams + static_cast<std::uint64_t>(k));
}

// Sample k's stream for placing its mosaic events, and the one their signals are drawn from.
Rng MosaicPlacementRng(const CohortSettings& settings, int k) {
    constexpr std::uint64_t kMosaicStreams = std::uint64_t{1} << 43;
    return Rng::ForStream(settings.seed, kMosaicStreams + static_cast<std::uint64_t>(k));
}
Rng MosaicSignalRng(const CohortSettings& settings, int k) {
    constexpr std::uint64_t kMosaicSignalStreams = std::uint64_t{1} << 44;
    return Rng::ForStream(settings.seed, kMosaicSignalStreams + static_cast<std::uint64_t>(k));
}

namespace {

// Sample k's CNVs: its own (when it carries CNVs), apart from the common CNVs' places, and
// the common CNVs it carries (also returned in carried), sorted by place. Without common CNVs
// its own are what PlantCnvs draws, as before there were any.
std::vector<PlantedCnv> PlantSampleCnvs(const std::vector<int>& starts,
                                        const CohortSettings& settings,
                                        const std::vector<CommonCnv>& common, int k,
                                        bool carriesOwn, Rng& rng,
                                        std::vector<PlantedCnv>& carried) {
    std::vector<PlantedCnv> cnvs;
    if (carriesOwn && common.empty()) return PlantCnvs(starts, settings.planting, rng);
    if (common.empty()) return cnvs;
    std::vector<PlantedCnv> places;
    for (const CommonCnv& cnv : common) places.push_back(cnv.place);
    if (carriesOwn)
        cnvs = PlantCnvsAvoiding(starts, settings.planting, settings.planting.cnvs,
                                 TwoCopyCnvNumbers(settings.planting), places, rng);
    carried = CarriedCommonCnvs(common, settings.seed, k);
    cnvs.insert(cnvs.end(), carried.begin(), carried.end());
    SortByPlace(cnvs);
    return cnvs;
}

}  // namespace

double SampleGcWaveAmplitude(const CohortSettings& settings, int k) {
    if (settings.gcWave == 0.0) return 0.0;
    // Far above any sample number, so that it shares no stream with the samples' own.
    constexpr std::uint64_t kWaveStreams = std::uint64_t{1} << 40;
    Rng rng = Rng::ForStream(settings.seed, kWaveStreams + static_cast<std::uint64_t>(k));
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

CohortFiles SimulateCohort(const MarkerMap& map, const CohortSettings& settings,
                           const std::string& outDir,
                           const std::function<void(int, const std::string&)>& progress,
                           CohortVcf* vcf) {
    Rng founderRng = ReferenceFounderRng(settings.referenceSeed);
    const HaplotypeMosaic mosaic(map, settings.mosaic, founderRng);
    const std::vector<int> starts = ChromosomeStarts(map);

    if (settings.gcWave != 0.0 && settings.gcWaveShape.size() != static_cast<std::size_t>(map.size()))
        throw InputError("GC wave shape has " + std::to_string(settings.gcWaveShape.size()) +
                         " markers, the map " + std::to_string(map.size()));
    std::vector<TruthCnv> truth;
    std::vector<MosaicTruthRow> mosaicTruth;
    std::string list;
    std::string sexes;
    // Every sample's CNVs are planted before the first file is written, so that a cohort
    // whose CNVs do not fit stops with nothing written. Each sample's stream goes on from
    // its planting to its signals.
    const int carriers = settings.samples - settings.nullSamples;
    std::vector<Rng> rngs;
    std::vector<std::vector<PlantedCnv>> planted(static_cast<std::size_t>(settings.samples));
    std::vector<std::vector<SexChromosomeCnv>> plantedOnXY(planted.size());
    std::vector<std::vector<PlantedMosaic>> mosaicEvents(planted.size());
    const std::vector<CommonCnv> common = settings.commonCnvs > 0
                                              ? DrawCommonCnvs(starts, settings.planting,
                                                               settings.commonCnvs, settings.seed)
                                              : std::vector<CommonCnv>{};
    std::vector<std::vector<PlantedCnv>> carriedCommon(planted.size());
    for (int k = 0; k < settings.samples; ++k) {
        rngs.push_back(Rng::ForStream(settings.seed, static_cast<std::uint64_t>(k)));
        planted[static_cast<std::size_t>(k)] = PlantSampleCnvs(
            starts, settings, common, k, k < carriers, rngs.back(),
            carriedCommon[static_cast<std::size_t>(k)]);
        if (k >= carriers) continue;
        if (settings.mosaicEvents.events > 0) {
            Rng placement = MosaicPlacementRng(settings, k);
            mosaicEvents[static_cast<std::size_t>(k)] = PlantMosaicEvents(
                map, settings.mosaicEvents, planted[static_cast<std::size_t>(k)], placement);
        }
        if (settings.sexChromosomes) {
            Rng cnvRng = SexChromosomeCnvRng(settings, k);
            plantedOnXY[static_cast<std::size_t>(k)] =
                PlantSexChromosomeCnvs(*settings.sexChromosomes, IsMaleSample(k, settings.maleShare),
                                       settings.planting, settings.sexChromosomeCnvs, cnvRng);
        }
    }
    const std::filesystem::path dir = MakeOutputFolder(outDir);
    CohortFiles files;
    files.sampleList = (dir / "samples.list").string();
    files.truth = (dir / "truth.tsv").string();
    std::vector<float> lrr;
    std::vector<float> baf;
    std::vector<float> sexLrr, sexBaf;
    std::vector<std::int8_t> bAlleles;
    for (int k = 0; k < settings.samples; ++k) {
        const std::string id = SampleId(settings, k);
        Rng& rng = rngs[static_cast<std::size_t>(k)];
        const std::vector<PlantedCnv>& cnvs = planted[static_cast<std::size_t>(k)];
        SimulateSampleSignals(map, mosaic, cnvs, SignalOfSample(settings, k), rng, lrr, baf,
                              vcf ? &bAlleles : nullptr);
        const std::vector<PlantedMosaic>& events = mosaicEvents[static_cast<std::size_t>(k)];
        if (!events.empty()) {
            Rng eventRng = MosaicSignalRng(settings, k);
            ApplyMosaicEvents(map, mosaic, events, settings.signal, eventRng, lrr, baf);
            for (MosaicTruthRow& row : MosaicTruthOfSample(id, map, events))
                mosaicTruth.push_back(std::move(row));
        }
        const std::string path = (dir / (id + ".txt")).string();
        std::vector<TruthCnv> sexTruth;
        if (settings.sexChromosomes) {
            const bool male = IsMaleSample(k, settings.maleShare);
            const std::vector<SexChromosomeCnv>& sexCnvs = plantedOnXY[static_cast<std::size_t>(k)];
            Rng sexRng = SexChromosomeRng(settings, k);
            SimulateSexChromosomeSignals(*settings.sexChromosomes, male, sexCnvs, settings.signal,
                                         sexRng, sexLrr, sexBaf);
            sexTruth = TruthOfSexChromosomeCnvs(id, settings.sexChromosomes->markers, sexCnvs);
            const SexChromosomeSignals signals{settings.sexChromosomes->markers.name, sexBaf, sexLrr};
            WriteIntensityFile(path, id, map, baf, lrr, &signals);
            if (vcf) vcf->add(id, baf, lrr, bAlleles, &signals);
            sexes += SampleSexLine(id, male);
        } else {
            WriteIntensityFile(path, id, map, baf, lrr);
            if (vcf) vcf->add(id, baf, lrr, bAlleles);
        }
        for (TruthCnv& t : TruthOfSample(id, map, cnvs)) truth.push_back(std::move(t));
        for (TruthCnv& t : sexTruth) truth.push_back(std::move(t));
        files.intensityFiles.push_back(path);
        list += path + "\t" + id + "\n";
        if (progress) progress(k, id);
    }
    std::ofstream out(files.sampleList);
    out << list;
    out.close();
    if (!out) throw WriteFailure("Sample list", files.sampleList);
    WriteTruthFile(files.truth, truth);
    if (settings.mosaicEvents.events > 0) {
        files.mosaicTruth = (dir / "mosaic_truth.tsv").string();
        WriteMosaicTruth(files.mosaicTruth, mosaicTruth);
    }
    if (!common.empty())
        files.commonCnvs = WriteCommonCnvFile(dir.string(), common, map, carriedCommon);
    if (settings.sexChromosomes) {
        files.sexes = (dir / "sexes.tsv").string();
        std::ofstream sexOut(files.sexes);
        sexOut << sexes;
        sexOut.close();
        if (!sexOut) throw WriteFailure("Sex file", files.sexes);
    }
    return files;
}

}  // namespace arraycnv
