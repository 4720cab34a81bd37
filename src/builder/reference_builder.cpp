#include "builder/reference_builder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "detect/chromosome_calling.h"
#include "detect/refined_calling.h"
#include "detect/sample_calling.h"
#include "hmm/hmm_calibration.h"
#include "hmm/hmm_markers.h"
#include "hmm/likelihood_caller.h"
#include "model/marker_map.h"
#include "mosaic/mosaic_calibration.h"
#include "tool/quiet_standard_error.h"
#include "tool/tool_version.h"
#include "model/reference_streams.h"
#include "model/rng.h"
#include "builder/gc_model_builder.h"
#include "builder/model_tables.h"
#include "builder/null_genotypes.h"
#include "builder/plink_set.h"
#include "builder/pvalue_calibration.h"
#include "reference_folder/reference_files.h"
#include "builder/reference_options.h"
#include "builder/staging_folder.h"
#include "builder/table_files.h"
#include "builder/training_panel.h"
#include "reference_folder/folder_platforms.h"
#include "reference_folder/gc_model.h"
#include "text_io/input_error.h"
#include "store/intensity.h"
#include "reference_folder/reference_manifest.h"
#include "reference_folder/score_tail.h"
#include "vcf/vcf_site_map.h"

namespace arraycnv {

namespace {

// The manifest's record of this build: the --version line without its line end.
std::string BuilderVersion() {
    std::string version = VersionText("arraycnv-reference");
    if (!version.empty() && version.back() == '\n') version.pop_back();
    return version;
}

// A calling mode whose p-value tables the reference holds: the file-name infix and the
// chromosome caller the tables are calibrated with.
struct CallingMode {
    const char* infix;
    const char* label;
    ChromosomeCaller caller;
};

// The refine mode raises scores, so its calls need tables calibrated with it on.
constexpr CallingMode kCalibratedModes[] = {
    {"", "plain detectors", &CallChromosome},
    {".refine", "refine mode", &CallChromosomeRefined},
};

// Writes one timed step line on standard error.
class Step {
public:
    explicit Step(std::string what) : what_(std::move(what)), start_(Clock::now()) {}
    void done(const std::string& detail) const {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        char time[32];
        std::snprintf(time, sizeof time, " (%.1f s)\n", seconds);
        std::cerr << "arraycnv-reference: " << what_ << ": " << detail << time;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::string what_;
    Clock::time_point start_;
};

// Where the map comes from, as messages name it.
std::string MapSourceText(const ReferenceSettings& settings) {
    return settings.vcfFile.empty() ? "Marker map file " + settings.mapFile
                                    : "VCF file " + settings.vcfFile;
}

// What reading the map left out, for the step line.
std::string DropsText(const MarkerMapDrops& drops, const MarkerMap& map) {
    return " (" + std::to_string(drops.otherChromosome) + " off chromosomes 1-" +
           std::to_string(map.autosomes()) + ", " + std::to_string(drops.otherName) +
           " not named rs* or cn*, " + std::to_string(drops.duplicateName) +
           " repeated names left out)" +
           (drops.sexChromosomeKept > 0 ? "; " + std::to_string(drops.sexChromosomeKept) +
                                              " of chromosomes X and Y kept apart"
                                        : std::string());
}

// The map of a cohort VCF's sites, read by the map file's rules from the text they make,
// which lives in the staging folder only while it is read.
MarkerMap ReadVcfSites(const ReferenceSettings& settings, const StagingFolder& folder,
                       MarkerMapDrops& drops, SexChromosomeMarkers& sexMarkers) {
    const std::string sitesPath = folder.file("sites-of-vcf.pfb");
    const VcfSiteMapSummary sites = WriteVcfSiteMap(settings.vcfFile, sitesPath, "BAF",
                                                    settings.progress);
    std::cerr << "arraycnv-reference: " << sites.records << " records of " << sites.samples
              << " samples in " << settings.vcfFile << "; frequencies from genotypes at "
              << sites.fromGenotypes << ", from mean BAF at " << sites.fromBaf << ", unknown at "
              << sites.unknown << ", copy-number probes " << sites.probes
              << (sites.unnamed > 0
                      ? ", " + std::to_string(sites.unnamed) + " IDs '.' named CHROM:POS"
                      : std::string())
              << '\n';
    try {
        MarkerMap map = ReadMarkerMapFile(
            sitesPath, &drops, settings.names.value_or(MarkerNamingRule::All), &sexMarkers);
        std::filesystem::remove(sitesPath);
        return map;
    } catch (const InputError& error) {
        // The text is this build's own: its faults are the VCF's.
        std::string message = error.what();
        const std::string mapFile = "Marker map file " + sitesPath;
        if (message.starts_with(mapFile))
            message.replace(0, mapFile.size(), "The sites of VCF file " + settings.vcfFile);
        for (std::size_t at; (at = message.find(sitesPath)) != std::string::npos;)
            message.replace(at, sitesPath.size(), "the sites of VCF file " + settings.vcfFile);
        throw InputError(message);
    }
}

// The map, and the naming rule the folder records: the one asked for, else `all` exactly
// when the map has names outside the classic rule (so a classic map builds as it always did).
MarkerMap LoadOrSynthesizeMap(ReferenceSettings& settings, const StagingFolder& folder,
                              SexChromosomeMarkers& sexMarkers) {
    Step step("marker map");
    MarkerMap map;
    if (settings.mapFile.empty() && settings.vcfFile.empty()) {
        map = SynthesizeMarkerMap(settings.markers,
                                  ReferenceStreamSeed(settings.seed, ReferenceStream::kMap));
        if (!settings.names) settings.names = MarkerNamingRule::Classic;
        step.done(std::to_string(map.size()) + " markers synthesised");
        return map;
    }
    MarkerMapDrops drops;
    const bool fromVcf = !settings.vcfFile.empty();
    map = fromVcf ? ReadVcfSites(settings, folder, drops, sexMarkers)
                  : ReadMarkerMapFile(settings.mapFile, &drops,
                                      settings.names.value_or(MarkerNamingRule::All), &sexMarkers);
    const bool chosen = settings.names.has_value();
    if (!chosen)
        settings.names = drops.otherNameKept > 0 ? MarkerNamingRule::All
                                                 : MarkerNamingRule::Classic;
    step.done(std::to_string(map.size()) + " markers read from " +
              (fromVcf ? "the sites of " + settings.vcfFile : settings.mapFile) +
              DropsText(drops, map));
    std::cerr << "arraycnv-reference: marker names: " << MarkerNamingRuleText(*settings.names);
    if (chosen)
        std::cerr << " (as --names asked)\n";
    else if (*settings.names == MarkerNamingRule::All)
        std::cerr << " (" << drops.otherNameKept
                  << " names of the map are outside the classic rs*/cn* rule; every marker is "
                     "kept, --names classic keeps only rs* and cn*)\n";
    else
        std::cerr << " (every name of the map starts with rs or cn)\n";
    return map;
}

// The pseudo-autosomal ranges the folder records: --par's; else GRCh37's, or GRCh38's for a map
// whose X reaches past GRCh37's end (said on standard error). Each given range must hold an X
// marker of the map: a range that holds none is a typing error, or of another assembly, whose
// X would be called with the wrong copy number in males. So must each default range once one
// of them holds one: a map whose X fills one and not the other is of another assembly (a map
// whose pseudo-autosomal markers are labelled apart, as XY, fills neither).
std::vector<PositionRange> PseudoautosomalRanges(const ReferenceSettings& settings,
                                                 const SexChromosomeMarkers& markers) {
    auto held = [&](const PositionRange& range) {
        for (int i = 0; i < markers.size(); ++i)
            if (markers.chr[i] == 'X' && range.holds(markers.pos[i])) return true;
        return false;
    };
    if (settings.pseudoautosomal) {
        for (const PositionRange& range : *settings.pseudoautosomal)
            if (!held(range))
                throw InputError(MapSourceText(settings) + ": --par range " + RangesText({range}) +
                                 " holds no position of a chromosome X marker" +
                                 (markers.has('X') ? "" : " (the map has no X marker)") +
                                 "; give the ranges of the map's assembly");
        return *settings.pseudoautosomal;
    }
    int lastX = 0;
    for (int i = 0; i < markers.size(); ++i)
        if (markers.chr[i] == 'X') lastX = std::max(lastX, markers.pos[i]);
    const bool grch38 = lastX > kGrch37XLength;
    const std::vector<PositionRange>& ranges = grch38 ? kGrch38PseudoautosomalRanges
                                                      : kDefaultPseudoautosomalRanges;
    if (grch38)
        std::cerr << "arraycnv-reference: chromosome X reaches " << lastX << ", past GRCh37's end ("
                  << kGrch37XLength << "): pseudo-autosomal ranges of GRCh38, "
                  << RangesText(ranges) << " (--par gives others)\n";
    if (std::none_of(ranges.begin(), ranges.end(), held)) return ranges;
    for (const PositionRange& range : ranges)
        if (!held(range))
            throw InputError(MapSourceText(settings) +
                             ": chromosome X has no marker in the pseudo-autosomal range " +
                             RangesText({range}) + " of " + (grch38 ? "GRCh38" : "GRCh37") +
                             " (the default); give the ranges of the map's assembly with --par "
                             "A-B,C-D, or --par none when its X holds no pseudo-autosomal marker");
    return ranges;
}

// The file of the map's X and Y markers beside the autosomes' map; empty when it has none.
std::string WriteSexChromosomeMarkers(const StagingFolder& folder, const PlatformFiles& files,
                                      const SexChromosomeMarkers& markers) {
    if (markers.size() == 0) return "";
    const std::string name = SexChromosomeMapPath(files.markerMap);
    WriteSexChromosomeMap(folder.file(name), markers);
    return name;
}

// The GC model beside the marker map, when the settings give one; true when it was written.
bool WriteGcModel(const StagingFolder& folder, const PlatformFiles& files,
                  const ReferenceSettings& settings, const MarkerMap& map) {
    GcModelSettings gc;
    gc.genomeFasta = settings.genomeFasta;
    gc.gcTable = settings.gcTable;
    gc.synthetic = settings.mapFile.empty() && settings.vcfFile.empty();
    gc.windows = settings.gcWindows;
    gc.seed = ReferenceStreamSeed(settings.seed, ReferenceStream::kGcLandscape);
    Step step("GC model");
    std::string detail;
    const std::optional<GcCovariates> covariates = BuildGcModel(gc, map, detail);
    if (!covariates) return false;
    WriteGcTable(folder.file(GcModelPath(files.markerMap)), map.name, map.chr, map.pos,
                 *covariates);
    step.done(detail);
    return true;
}

void WriteModelTables(const StagingFolder& folder, const SignalModel& model) {
    Step step("model tables");
    const Matrix<float> zScores = ZScoreTable(model);
    WriteTableFile(folder.file(kZScoreFile), zScores);
    WriteValuesFile(folder.file(kNcpFile), NcpBafMean(model, zScores));
    WriteValuesFile(folder.file(kCorLdFile), CorLdTable(model, zScores));
    WriteTableFile(folder.file(kSegmentFile), SegmentTailTable());
    step.done("z-scores, non-centralities, LD correlations, normal tails");
}

// The reference exactly as the caller will see it, loaded from the staged files.
struct LoadedReference {
    Intensity store;
    ChromosomeGenotypes genotypes;
    Vector<float> populationBAF;
};

std::unique_ptr<LoadedReference> LoadStaged(const StagingFolder& folder, const PlatformFiles& files,
                                            const MarkerMap& map, MarkerNamingRule names) {
    Step step("reading back");
    auto loaded = std::make_unique<LoadedReference>();
    Intensity& store = loaded->store;
    {
        QuietStandardError quiet;
        store.InitialIntensity(map.autosomes());
        store.readMAPFile(folder.file(files.markerMap), nullptr, names);
        store.Seg_CNV_Initial(folder.path());
        loaded->genotypes = store.readTrainingGenotypeFile(folder.file(files.genotypes));
    }
    loaded->populationBAF = ComputePopulationBAlleleFrequency(loaded->genotypes, store.chrStart);
    // Null samples are simulated in map order; the caller must hold the same order.
    const std::vector<int> starts = ChromosomeStarts(map);
    for (int c = 1; c <= map.autosomes(); ++c) {
        bool same = store.markerCount[c] == starts[c + 1] - starts[c];
        for (int i = 0; same && i < store.markerCount[c]; ++i)
            same = store.markerName[c][i] == map.name[starts[c] + i];
        if (!same)
            throw InputError("The written marker map reads back in another order on chromosome " +
                             std::to_string(c));
    }
    step.done("the staged files through the caller's readers");
    return loaded;
}

// Null samples of rougher noise than the signal model's, as real arrays give: heavy-tailed
// LRR, genomic waves and more BAF outliers. The likelihood caller is calibrated on these as
// well as on the model's own null samples, so that its expected null call counts hold for
// noisy samples too instead of only for the cleanest.
SampleSettings RobustNullSignal(const SignalModel& model) {
    SampleSettings signal;
    signal.model = model;
    signal.heavyTails = true;
    signal.waveAmplitude = 0.05;
    signal.wavePeriodBp = 1200000.0;
    signal.bafOutlierFraction = 0.02;
    return signal;
}

// Fits the likelihood caller's calibration on the segments of the model's null samples
// (modelNulls) and of as many null samples of rougher noise, and writes it. Returns the file's
// name in the folder.
std::string WriteHmmCalibrationStep(const StagingFolder& folder, const PlatformFiles& files,
                                    const ReferenceSettings& settings, const MarkerMap& map,
                                    const NullGenotypes& nulls,
                                    const LikelihoodReference& reference,
                                    std::vector<NullGenomeSegments> modelNulls) {
    Step step("--hmm calibration");
    CalibrationSettings robust;
    robust.nullSamples = settings.nullSamples;
    robust.seed = ReferenceStreamSeed(settings.seed, ReferenceStream::kRobustNullSamples);
    robust.threads = settings.threads;
    robust.signal = RobustNullSignal(settings.model);
    std::vector<NullGenomeSegments> robustNulls(static_cast<std::size_t>(settings.nullSamples));
    ProgressBar bar("rough null samples", settings.nullSamples, settings.progress);
    SimulateNullSamples(map, nulls, robust, bar,
                        [&](int s, const std::vector<float>& lrr, const std::vector<float>& baf) {
                            robustNulls[static_cast<std::size_t>(s)] = NullGenomeLikelihoods(
                                reference, lrr.data(), baf.data());
                        });
    bar.finish();
    std::vector<NullGenomeSegments>& all = modelNulls;
    all.insert(all.end(), robustNulls.begin(), robustNulls.end());
    const HmmCalibration fit = FitHmmCalibration(all);
    const std::string name = HmmCalibrationFileName(files.pValuePrefix);
    WriteHmmCalibration(folder.file(name), fit);
    std::size_t deletions = 0, duplications = 0;
    for (const NullGenomeSegments& genome : all) {
        deletions += genome.deletion.size();
        duplications += genome.duplication.size();
    }
    char detail[320];
    std::snprintf(detail, sizeof detail,
                  "%d null samples of the signal model and %d with heavy-tailed LRR, waves and BAF "
                  "outliers, %zu deletion and %zu duplication segments; deletions r = %.4g, "
                  "beta = %.4g; duplications r = %.4g, beta = %.4g; written to %s",
                  settings.nullSamples, settings.nullSamples, deletions, duplications,
                  fit.deletion.rate, fit.deletion.slope, fit.duplication.rate,
                  fit.duplication.slope, name.c_str());
    step.done(detail);
    return name;
}

// The existing folder's manifest, when it has one that can be read: the entries of the files
// carried over from it. One that cannot be read only costs those entries.
std::optional<ReferenceManifest> EarlierManifest(const std::string& outDir) {
    try {
        return ReadReferenceManifest(outDir);
    } catch (const InputError& error) {
        std::cerr
            << "arraycnv-reference: " << error.what()
            << "; the files kept from the existing folder are not listed in the new manifest\n";
        return std::nullopt;
    }
}

// The manifest of the staged folder: this build's files, digested as written, and the
// entries the earlier manifest had for files carried over from the existing folder (another
// platform's build into the same folder, say), so those stay checked.
void WriteManifest(const ReferenceSettings& settings, const MarkerMap& map,
                   const SexChromosomeMarkers& sexMarkers,
                   const std::vector<PositionRange>& pseudoautosomal, const StagingFolder& folder,
                   const std::vector<std::string>& written, const std::vector<std::string>& carried,
                   const std::optional<ReferenceManifest>& earlier) {
    Step step("manifest");
    ReferenceManifest manifest;
    manifest.platform = settings.platform;
    manifest.markers = map.size();
    manifest.names = MarkerNamingRuleText(settings.names.value_or(MarkerNamingRule::Classic));
    const std::vector<int> starts = ChromosomeStarts(map);
    for (int c = 1; c <= map.autosomes(); ++c)
        if (starts[c + 1] > starts[c]) manifest.chromosomes.push_back(ChromosomeLabel(map, c));
    if (sexMarkers.has('X')) manifest.sexChromosomes = "X";
    if (sexMarkers.has('Y'))
        manifest.sexChromosomes += manifest.sexChromosomes.empty() ? "Y" : ",Y";
    if (!manifest.sexChromosomes.empty()) manifest.pseudoautosomal = pseudoautosomal;
    manifest.options = ReferenceOptionsText(settings);
    manifest.builder = BuilderVersion();
    for (const std::string& name : written)
        manifest.files.push_back({name, DigestFile(folder.file(name))});
    for (const std::string& name : carried)
        if (const ManifestFile* entry = earlier ? earlier->find(name) : nullptr)
            manifest.files.push_back(*entry);
    CheckKeysOfOtherPlatforms(settings.outDir, earlier, manifest, carried);
    WriteReferenceManifest(folder.path(), manifest);
    step.done(std::to_string(manifest.files.size()) + " files with sizes and checksums in " +
              kManifestFile);
}

// The step line of a panel drawn from the --plink cohort.
std::string CohortPanelText(const CohortPanel& panel) {
    return std::to_string(panel.panelSamples) + " of " + std::to_string(panel.cohortSamples) +
           " cohort samples, " + std::to_string(panel.matchedSnps) + " of " +
           std::to_string(panel.mapSnps) + " map SNPs found (B = second .bim allele at " +
           std::to_string(panel.secondAlleleB) + "), null samples from " +
           std::to_string(panel.nullSources) + " cohort members";
}

// Writes the training panel, simulated from a haplotype mosaic (kept in mosaic, which the
// returned null genotypes draw on) or drawn from the --plink cohort, and returns where the
// null samples' genotypes come from.
std::unique_ptr<NullGenotypes> WriteTrainingGenotypes(const StagingFolder& folder,
                                                      const PlatformFiles& files,
                                                      const ReferenceSettings& settings,
                                                      const MarkerMap& map,
                                                      std::optional<HaplotypeMosaic>& mosaic) {
    std::unique_ptr<NullGenotypes> nulls;
    Step step("training genotypes");
    ProgressBar bar("training genotypes", map.size(), settings.progress);
    if (settings.plinkPrefix.empty()) {
        Rng founderRng(ReferenceStreamSeed(settings.seed, ReferenceStream::kFounders));
        mosaic.emplace(map, settings.mosaic, founderRng);
        WriteSimulatedPanel(folder.file(files.genotypes), *mosaic,
                            ReferenceStreamSeed(settings.seed, ReferenceStream::kPanel), bar);
        nulls = std::make_unique<NullGenotypes>(*mosaic);
        bar.finish();
        step.done(std::to_string(kPanelSize) + " samples simulated");
    } else {
        PlinkSet cohort(settings.plinkPrefix);
        const CohortPanel panel = WriteCohortPanel(
            folder.file(files.genotypes), map, cohort,
            ReferenceStreamSeed(settings.seed, ReferenceStream::kPanelChoice), settings.nullSamples,
            bar, &nulls);
        bar.finish();
        step.done(CohortPanelText(panel));
    }
    return nulls;
}

// How the null samples of the p-value tables are simulated.
CalibrationSettings PValueCalibration(const ReferenceSettings& settings) {
    CalibrationSettings calibration;
    calibration.nullSamples = settings.nullSamples;
    calibration.seed = ReferenceStreamSeed(settings.seed, ReferenceStream::kNullSamples);
    calibration.threads = settings.threads;
    calibration.signal.model = settings.model;
    calibration.signal.bafOutlierFraction = settings.model.outlierFraction;
    return calibration;
}

// Fits the mosaic caller's null LOD distribution on the model's null samples and as many of
// rougher noise (the same draws as the p-value tables' and the likelihood caller's), and
// writes it beside the marker map. The centromeres are GRCh37's: the builder knows no build,
// and the arms only bound the segmentation, which a null genome's rate per marker hardly
// feels. Returns the file's name in the folder.
std::string WriteMosaicCalibrationStep(const StagingFolder& folder, const PlatformFiles& files,
                                       const ReferenceSettings& settings, const MarkerMap& map,
                                       const NullGenotypes& nulls, const LoadedReference& loaded) {
    Step step("mosaic calibration");
    const MosaicMarkers markers = MakeMosaicMarkers(
        loaded.store, MakeHmmMarkers(loaded.store, map.pfb).frequency, GenomeBuild::GRCh37);
    const int n = settings.nullSamples;
    std::vector<MosaicNullGenome> genomes(2 * static_cast<std::size_t>(n));
    ProgressBar bar("mosaic null samples", 2 * n, settings.progress);
    CalibrationSettings robust = PValueCalibration(settings);
    robust.seed = ReferenceStreamSeed(settings.seed, ReferenceStream::kRobustNullSamples);
    robust.signal = RobustNullSignal(settings.model);
    // The model's null samples first, then the rough ones.
    const CalibrationSettings sets[] = {PValueCalibration(settings), robust};
    for (int k = 0; k < 2; ++k) {
        const std::size_t offset = static_cast<std::size_t>(k) * static_cast<std::size_t>(n);
        SimulateNullSamples(
            map, nulls, sets[k], bar,
            [&](int s, const std::vector<float>& lrr, const std::vector<float>& baf) {
                genomes[offset + static_cast<std::size_t>(s)] = NullMosaicEvents(
                    markers, lrr.data(), baf.data(), {});
            });
    }
    bar.finish();
    const MosaicCalibration fit = FitMosaicCalibration(genomes);
    const std::string name = MosaicCalibrationPath(files.markerMap);
    WriteMosaicCalibration(folder.file(name), fit);
    std::size_t events = 0;
    for (const MosaicNullGenome& genome : genomes) events += genome.lods.size();
    char detail[256];
    std::snprintf(
        detail, sizeof detail,
        "%d null samples, %zu events at LOD >= %.0f; r = %.4g, beta = %.4g; written to %s", 2 * n,
        events, kMosaicCalibrationFloor, fit.rate, fit.slope, name.c_str());
    step.done(detail);
    return name;
}

// Writes each calibrated mode's p-value tables, and their fitted tails (for the caller's
// --tail-pvalues), from the null samples' maxima; adds their names to written.
void WritePValueTables(const StagingFolder& folder, const PlatformFiles& files,
                       const std::vector<std::vector<ReportedMaxima>>& maxima,
                       std::vector<std::string>& written) {
    for (std::size_t k = 0; k < maxima.size(); ++k) {
        const char* infix = kCalibratedModes[k].infix;
        const std::string deletions = DeletionTableName(files, infix);
        const std::string duplications = DuplicationTableName(files, infix);
        WriteTableFile(folder.file(deletions), PValueTable(maxima[k], false));
        WriteTableFile(folder.file(duplications), PValueTable(maxima[k], true));
        written.push_back(deletions);
        written.push_back(duplications);
        for (const bool duplication : {false, true}) {
            const std::string tailFile = (duplication ? duplications : deletions) +
                                         kScoreTailSuffix;
            WriteScoreTailFile(folder.file(tailFile), PValueTails(maxima[k], duplication),
                               kFirstMinLength);
            written.push_back(tailFile);
        }
    }
}

// Calls the null samples in every calibrated mode and writes the p-value tables (their names
// added to written); returns the segments of the same samples that the likelihood caller,
// of hmmReference, found, for its calibration.
std::vector<NullGenomeSegments> CalibratePValueTables(
    const StagingFolder& folder, const PlatformFiles& files, const ReferenceSettings& settings,
    const MarkerMap& map, const LoadedReference& loaded, const NullGenotypes& nulls,
    const LikelihoodReference& hmmReference, std::vector<std::string>& written) {
    const SampleReference reference{loaded.store, loaded.genotypes, loaded.populationBAF};
    std::vector<ChromosomeCaller> callers;
    for (const CallingMode& mode : kCalibratedModes) callers.push_back(mode.caller);
    // The likelihood caller is calibrated on the same null samples, from their signals as
    // simulated, as it reads a sample's signals as read.
    std::vector<NullGenomeSegments> hmmNulls(static_cast<std::size_t>(settings.nullSamples));
    const RawNullSample hmmSample = [&](int s, const std::vector<float>& lrr,
                                        const std::vector<float>& baf) {
        hmmNulls[static_cast<std::size_t>(s)] = NullGenomeLikelihoods(hmmReference, lrr.data(),
                                                                      baf.data());
    };
    ProgressBar bar("null samples", settings.nullSamples, settings.progress);
    const std::vector<std::vector<ReportedMaxima>> maxima = CallNullSamples(
        reference, map, nulls, PValueCalibration(settings), callers, bar, hmmSample);
    bar.finish();
    WritePValueTables(folder, files, maxima, written);
    return hmmNulls;
}

// The p-values step line's detail.
std::string PValueStepText(const ReferenceSettings& settings) {
    std::string modes;
    for (const CallingMode& mode : kCalibratedModes)
        modes += std::string(modes.empty() ? "" : " and ") + mode.label;
    return std::to_string(settings.nullSamples) + " null samples, " + modes + ", minimum lengths " +
           std::to_string(kFirstMinLength) + "-" +
           std::to_string(kFirstMinLength + kMinLengths - 1);
}

}  // namespace

void BuildReference(const ReferenceSettings& asked) {
    ReferenceSettings settings = asked;
    const PlatformFiles files = PlatformFileNames(settings.platform);
    StagingFolder folder(settings.outDir);
    for (const std::string& leftover : folder.removedLeftovers())
        std::cerr << "arraycnv-reference: removed " << leftover << '\n';

    SexChromosomeMarkers sexMarkers;
    const MarkerMap map = LoadOrSynthesizeMap(settings, folder, sexMarkers);
    const std::vector<PositionRange> pseudoautosomal = PseudoautosomalRanges(settings, sexMarkers);
    WriteMarkerMapFile(folder.file(files.markerMap), map);
    const std::string sexMarkerFile = WriteSexChromosomeMarkers(folder, files, sexMarkers);
    const bool gcModel = WriteGcModel(folder, files, settings, map);

    std::optional<HaplotypeMosaic> mosaic;
    const std::unique_ptr<NullGenotypes> nulls = WriteTrainingGenotypes(folder, files, settings,
                                                                        map, mosaic);
    WriteModelTables(folder, settings.model);

    const std::unique_ptr<LoadedReference> loaded = LoadStaged(folder, files, map, *settings.names);
    Step step("p-values");
    std::vector<std::string> written = {files.markerMap, files.genotypes, kZScoreFile,
                                        kNcpFile,        kCorLdFile,      kSegmentFile};
    const std::string gcModelName = GcModelPath(files.markerMap);
    if (gcModel) written.push_back(gcModelName);
    if (!sexMarkerFile.empty()) written.push_back(sexMarkerFile);
    const LikelihoodReference hmmReference(MakeHmmMarkers(loaded->store, map.pfb),
                                           kCalibrationEntryScale);
    std::vector<NullGenomeSegments> hmmNulls = CalibratePValueTables(
        folder, files, settings, map, *loaded, *nulls, hmmReference, written);
    step.done(PValueStepText(settings));
    written.push_back(WriteHmmCalibrationStep(folder, files, settings, map, *nulls, hmmReference,
                                              std::move(hmmNulls)));
    if (settings.mosaicCalibration)
        written.push_back(
            WriteMosaicCalibrationStep(folder, files, settings, map, *nulls, *loaded));
    // The manifest comes last, over everything the folder will hold, so a folder with a
    // manifest is one whose build finished.
    const std::optional<ReferenceManifest> earlier = EarlierManifest(settings.outDir);
    // A GC model or X/Y map an earlier build left belongs to the marker map this one replaces.
    std::vector<std::string> skipped = {kManifestFile};
    if (!gcModel) skipped.push_back(gcModelName);
    if (sexMarkerFile.empty()) skipped.push_back(SexChromosomeMapPath(files.markerMap));
    // So does a mosaic calibration, of the null samples of the map replaced.
    if (!settings.mosaicCalibration) skipped.push_back(MosaicCalibrationPath(files.markerMap));
    const std::vector<std::string> carried = folder.carryOver(skipped);
    WriteManifest(settings, map, sexMarkers, pseudoautosomal, folder, written, carried, earlier);
    folder.commit();
    std::cerr << "arraycnv-reference: reference written to " << settings.outDir << '\n';
}

}  // namespace arraycnv
