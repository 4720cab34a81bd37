#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iostream>
#include <memory>

#include "app/output_collisions.h"
#include "app/qc_table.h"
#include "app/sex_check.h"
#include "app/sex_chromosome_calling.h"
#include "app/sample_runner.h"
#include "hmm/hmm_calibration.h"
#include "hmm/hmm_markers.h"
#include "hmm/likelihood_caller.h"
#include "mosaic/centromeres.h"
#include "mosaic/mosaic_table.h"
#include "normalise/gc_adjustment.h"
#include "normalise/sample_qc.h"
#include "store/append_file.h"
#include "store/gc_model.h"
#include "store/input_error.h"
#include "store/intensity.h"
#include "store/reference_cache.h"
#include "store/reference_check.h"
#include "store/reference_manifest.h"
#include "store/score_tail.h"
#include "store/sex_chromosome_map.h"
#include "store/sample_list.h"

namespace arraycnv {
namespace {

double SecondsSince(std::time_t start) { return std::difftime(std::time(nullptr), start); }

// The p-value column for minimum length minLength must exist in both tables.
void CheckMinimumLength(int minLength, const Matrix<float>& pDel, const Matrix<float>& pDup,
                        const std::string& pDelPath, const std::string& pDupPath) {
    const int columns = std::min(pDel.num_cols(), pDup.num_cols());
    if (minLength - 3 >= 0 && minLength - 3 < columns) return;
    throw InputError("-min " + std::to_string(minLength) +
                     " has no column in the p-value tables " + pDelPath + " and " + pDupPath +
                     ": these tables allow -min 3 to " + std::to_string(columns + 2));
}

// The messages the readers write while they load a reference, for a reference taken from
// the cache instead, so that a run reads the same whether or not it found one.
void ReplayLoadingMessages(const Intensity& store) {
    for (int c = 1; c <= store.autosomes; ++c)
        if (store.markerCount[c] != 0)
            std::cerr << std::endl << "Chromosome " << c << "\t" << store.markerCount[c] << " SNPs\t ";
    std::cerr << "\nRead configuration files ...Done.\n";
}

// A folder named by --reference: its map must be the markers its manifest counts (the
// checksums say the files are the builder's, so another count is a manifest that describes
// another map), and results name its chromosomes by its own labels. Set after the cache is
// written, whose image keeps the numbers.
void UseFolderLabels(Intensity& store, const RunExtras& extras) {
    std::cerr << "\nMarkers read from " << extras.referenceDir << ": " << store.markerTotal()
              << " (marker names: " << MarkerNamingRuleText(extras.names) << ")";
    if (store.markerTotal() != extras.manifestMarkers)
        throw InputError("Reference folder " + extras.referenceDir + ": its map holds " +
                         std::to_string(store.markerTotal()) + " markers, its manifest " +
                         std::string(kManifestFile) + " lists " +
                         std::to_string(extras.manifestMarkers));
    for (int c = 1; c <= store.autosomes; ++c) {
        if (store.markerCount[c] != 0 && extras.labels[c].empty())
            throw InputError("Reference folder " + extras.referenceDir + ": its map holds chromosome " +
                             std::to_string(c) + ", which its manifest " + std::string(kManifestFile) +
                             " does not list");
        if (!extras.labels[c].empty()) store.chrLabel[c] = extras.labels[c];
    }
}

// The reference's GC model, when --gc-adjust needs it or --qc can use it, checked against the
// folder's manifest as it is read.
std::optional<GcCovariates> LoadGcModel(const Intensity& store, const std::string& mapPath,
                                        const RunExtras& extras, const ReferenceFolderCheck& folderCheck) {
    const std::string path = GcModelPath(mapPath);
    if (!extras.gcAdjust && (extras.qcPath.empty() || !std::filesystem::exists(path)))
        return std::nullopt;
    if (extras.gcAdjust && !std::filesystem::exists(path))
        throw InputError("GC model " + path + " could not be opened: --gc-adjust needs a reference "
                         "with a GC model (arraycnv-reference --genome, --gc-model or a "
                         "synthesised marker map)");
    ContentDigest digest;
    GcCovariates gc = ReadGcModel(path, store, nullptr, folderCheck.hasManifest() ? &digest : nullptr);
    folderCheck.checkRead(path, digest);
    std::cerr << "\nGC model: " << path << ", " << gc.columns() << " GC columns, "
              << gc.markersWithEveryColumn() << " of " << store.markerTotal() << " markers";
    return gc;
}

// Starts a table (what names it in the message) with its header, replacing an older file.
void StartTable(const std::string& what, const std::string& path, const std::string& header) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header;
    out.close();
    if (!out) throw InputError(what + " " + path + " could not be written");
}

// The --mosaic caller's plan: the map's markers with the population B allele frequencies of
// its PFB column, and the build's centromeres by the chromosomes' labels as results name them.
std::unique_ptr<MosaicPlan> MakeMosaicPlan(const Intensity& store, const std::string& mapPath,
                                           const RunExtras& extras) {
    const GenomeBuild build = ParseGenomeBuild(extras.mosaicBuild).value_or(GenomeBuild::GRCh37);
    auto plan = std::make_unique<MosaicPlan>();
    plan->markers =
        MakeMosaicMarkers(store, MakeHmmMarkers(store, ReadMapFrequencies(mapPath, store)).frequency,
                          build);
    plan->path = extras.mosaicPath;
    return plan;
}

// Tail files number their lines from the tables' first column, minimum length 3.
constexpr int kFirstTailMinLength = 3;

// The tails of the p-value table at tablePath, from the tail file beside it, which must hold
// one for minLength.
std::vector<ScoreTail> ReadTableTails(const std::string& tablePath, int minLength) {
    const std::string path = tablePath + kScoreTailSuffix;
    if (!std::filesystem::exists(path))
        throw InputError("Score tail file " + path + " could not be opened: --tail-pvalues reads "
                         "the fitted tails of " + tablePath + " there (arraycnv-reference writes "
                         "them beside its tables)");
    std::vector<ScoreTail> tails = ReadScoreTailFile(path, kFirstTailMinLength);
    if (minLength < kFirstTailMinLength ||
        minLength - kFirstTailMinLength >= static_cast<int>(tails.size()))
        throw InputError("Score tail file " + path + " has no tail for -min " +
                         std::to_string(minLength) + ": it holds minimum lengths " +
                         std::to_string(kFirstTailMinLength) + " to " +
                         std::to_string(kFirstTailMinLength + static_cast<int>(tails.size()) - 1));
    return tails;
}

// Refuses a run that would write one of its outputs (the results file, the QC table, the
// reference image when there is one) over another or over a file it reads: the sample list,
// the sex file, the listed intensity files and the reference's files.
void RefuseOutputsOverRunFiles(const std::string& outPath, const RunExtras& extras,
                               const std::string* imagePath, const std::string& listPath,
                               const std::optional<SampleList>& list,
                               const std::vector<std::string>& referenceFiles) {
    std::vector<RoleFile> outputs = {{"results file (--outfile)", outPath},
                                     {"QC table (--qc)", extras.qcPath},
                                     {"mosaic table (--mosaic)", extras.mosaicPath}};
    if (imagePath) outputs.push_back({"reference image", *imagePath});
    std::vector<RoleFile> inputs = {{"sample list (--filelist)", listPath},
                                    {"sex file (--sex)", extras.sexPath}};
    if (list)
        for (const SamplePair& pair : list->pairs)
            inputs.push_back({"intensity file of sample " + pair.id, pair.path});
    for (const std::string& file : referenceFiles) inputs.push_back({"reference file", file});
    RefuseOutputCollisions(outputs, inputs);
}

}  // namespace

int Intensity::Single_Subject_CNVCalling(int chrid, int minLength, int /*maxLength*/,
                                         int firstSample, int lastSample,
                                         const std::string& mapPath,
                                         const std::string& genotypePath,
                                         const std::string& pDelPath, const std::string& pDupPath,
                                         const std::string& listPath, const std::string& outPath,
                                         const RunExtras& extras) {
    const std::time_t loadStart = std::time(nullptr);
    // Read first, so that a reference without it fails before anything else is loaded.
    std::unique_ptr<HmmPlan> hmm;
    ContentDigest calibrationDigest;
    if (extras.hmm) {
        hmm = std::make_unique<HmmPlan>();
        hmm->calibration = ReadHmmCalibration(extras.hmmCalibrationPath, &calibrationDigest);
    }
    // Read up front too; the likelihood caller's rows carry p-values of their own.
    std::vector<ScoreTail> deletionTails, duplicationTails;
    if (extras.tailPValues && !hmm) {
        deletionTails = ReadTableTails(pDelPath, minLength);
        duplicationTails = ReadTableTails(pDupPath, minLength);
    }
    InitialIntensity(extras.referenceDir.empty() ? kClassicAutosomes : extras.autosomes);
    const bool ownFolder = !extras.referenceDir.empty();
    const std::string configDir = ownFolder ? extras.referenceDir : "./configfile";
    // A folder with a manifest is checked by size here, and by checksum as the readers read
    // it; from the image, by the checksums the image recorded of its sources, taken by the run
    // that read them.
    const ReferenceFolderCheck folderCheck(configDir);
    if (hmm) folderCheck.checkRead(extras.hmmCalibrationPath, calibrationDigest);
    const auto sources = ReferenceSources(mapPath, configDir, genotypePath);
    // Every file the run reads, in the order the readers read them.
    const std::vector<std::string> files = {sources[0], sources[1], sources[2], sources[3],
                                            sources[4], pDelPath,   pDupPath,   sources[5]};
    std::vector<std::string> warnings = folderCheck.cutFiles(files);
    const std::string cacheDir = extras.cacheDir.empty() ? FolderOf(mapPath) : extras.cacheDir;
    // The same files read by another naming rule are another reference: its image has a key
    // and a file of its own.
    auto key = extras.useCache ? ReferenceKey(sources) : std::nullopt;
    std::vector<std::string> cacheSources = sources;
    if (extras.names != MarkerNamingRule::Classic) {
        const std::string rule = std::string("marker names ") + MarkerNamingRuleText(extras.names);
        if (key) *key += "\n" + rule;
        cacheSources.push_back(rule);
    }
    const std::string cachePath = CachePath(cacheDir, cacheSources);
    // Read before the reference, whose image may be written, so that a list file that is
    // also an output is refused first; a list that cannot be read is left to its own message
    // below.
    const auto list = ReadSampleList(listPath);
    std::vector<std::string> referenceFiles = files;
    for (const std::string& table : {pDelPath, pDupPath}) referenceFiles.push_back(table + kScoreTailSuffix);
    referenceFiles.insert(referenceFiles.end(),
                          {extras.hmmCalibrationPath, GcModelPath(mapPath), SexChromosomeMapPath(mapPath),
                           configDir + "/" + kManifestFile});
    RefuseOutputsOverRunFiles(outPath, extras, key ? &cachePath : nullptr, listPath, list, referenceFiles);
    if (extras.useCache) RemoveStaleImageTemporaries(cacheDir);
    LoadedTables tables;
    ReferenceReads reads;
    // Checksums taken while reading serve the manifest's check and the image's record of its
    // sources, which would otherwise read every source again.
    reads.digests = folderCheck.hasManifest() || key.has_value();
    // The tail files are checked against the manifest with the files the readers read.
    if (folderCheck.hasManifest() && !deletionTails.empty())
        for (const std::string& table : {pDelPath, pDupPath})
            reads.files.emplace_back(table + kScoreTailSuffix, DigestFile(table + kScoreTailSuffix));
    if (key && LoadReferenceCache(cachePath, *key, *this, tables)) {
        ReplayLoadingMessages(*this);
        // What the image recorded of its sources stands for what the readers would have seen.
        auto recorded = [&](std::size_t k) {
            if (reads.digests && k < tables.sourceDigests.size())
                reads.files.emplace_back(sources[k], tables.sourceDigests[k]);
        };
        for (std::size_t k = 0; k < 5; ++k) recorded(k);
        tables.pDelTable = readFile(pDelPath, &reads);
        tables.pDupTable = readFile(pDupPath, &reads);
        CheckMinimumLength(minLength, tables.pDelTable, tables.pDupTable, pDelPath, pDupPath);
        std::cerr << "\nReading Training Genotype File... Total Number of Markers: " << markerTotal()
                  << "...Done.";
        recorded(5);
        reads.panelMarkers = tables.panelMarkers;
    } else {
        readMAPFile(mapPath, &reads, extras.names);
        Seg_CNV_Initial(configDir, &reads);
        tables.pDelTable = readFile(pDelPath, &reads);
        tables.pDupTable = readFile(pDupPath, &reads);
        CheckMinimumLength(minLength, tables.pDelTable, tables.pDupTable, pDelPath, pDupPath);
        tables.genotypes = readTrainingGenotypeFile(genotypePath, &reads);
        tables.panelMarkers = reads.panelMarkers;
    }
    for (std::string& w : folderCheck.afterReading(reads, markerTotal(), genotypePath))
        warnings.push_back(std::move(w));
    if (!warnings.empty()) {
        std::cerr << '\n';
        for (const std::string& w : warnings) std::cerr << w << '\n';
    }
    const Matrix<float>& pDelTable = tables.pDelTable;
    const Matrix<float>& pDupTable = tables.pDupTable;
    const ChromosomeGenotypes& chrGenotypes = tables.genotypes;

    std::cerr << "Time: " << SecondsSince(loadStart)
              << "\nComputing Population Allele Frequency:... ";
    const std::time_t frequencyStart = std::time(nullptr);
    if (tables.populationBAF.dim() == 0) {
        tables.populationBAF = ComputePopulationBAlleleFrequency(chrGenotypes, chrStart);
        if (key) WriteReferenceCache(cachePath, *key, sources, reads.files, *this, tables);
    }
    const Vector<float>& populationBAF = tables.populationBAF;
    if (hmm)
        hmm->reference = std::make_unique<LikelihoodReference>(
            MakeHmmMarkers(*this, ReadMapFrequencies(mapPath, *this)));
    std::cerr << "...Done. Time: " << SecondsSince(frequencyStart);
    if (ownFolder) UseFolderLabels(*this, extras);

    // Before the results file is first opened, so that a bad sex file leaves nothing written.
    std::optional<SexCheckPlan> sexCheck;
    if (list && (!extras.qcPath.empty() || !extras.sexPath.empty() || extras.sexChromosomes))
        sexCheck.emplace(LoadSexCheck(mapPath, extras.sexPath, list->pairs));
    // X and Y are called by the likelihood model in every mode: the detectors' tables and
    // p-values are those of two copies.
    std::optional<SexChromosomeCalling> sexChromosomes;
    if (extras.sexChromosomes && sexCheck && sexCheck->table.size() > 0) {
        std::string autosomeLabel;
        for (const std::string& label : extras.labels)
            if (autosomeLabel.empty()) autosomeLabel = label;
        ContentDigest digest;
        const HmmCalibration calibration =
            hmm ? hmm->calibration : ReadHmmCalibration(extras.hmmCalibrationPath, &digest);
        if (!hmm) folderCheck.checkRead(extras.hmmCalibrationPath, digest);
        sexChromosomes.emplace(PlanSexChromosomeCalling(*this, *sexCheck, calibration, autosomeLabel));
    }

    // Before the results file is first opened too, so that a GC model that differs from the
    // manifest leaves nothing written.
    const std::optional<GcCovariates> gc = LoadGcModel(*this, mapPath, extras, folderCheck);

    // Checked once up front, so that no sample's calls are computed only to be lost.
    if (!CanAppendTo(outPath))
        throw InputError("Results file " + outPath + " could not be opened for appending");

    if (!list) {
        std::cerr << "Intensity list file  " << listPath << "  could not be opened" << std::endl;
        return 1;
    }
    for (const std::string& warning : list->warnings) std::cerr << "\n" << warning;
    if (!list->warnings.empty()) std::cerr << std::flush;
    if (list->tokens % 2 != 0)
        throw InputError("Sample list " + listPath + " holds " + std::to_string(list->tokens) +
                         " tokens, an odd number: each sample needs a file path and an ID, so "
                         "no sample is called");
    // Pairs are numbered from 1; those from firstSample to lastSample are processed.
    const std::vector<SamplePair>& pairs = list->pairs;
    firstSample = std::max(firstSample, 1);
    std::vector<SampleJob> jobs;
    for (int number = firstSample;
         number <= lastSample && number <= static_cast<int>(pairs.size()); ++number)
        jobs.push_back({number, pairs[static_cast<std::size_t>(number - 1)]});

    const Vector<float> pDelColumn = pDelTable.getCol(minLength - 3);
    const Vector<float> pDupColumn = pDupTable.getCol(minLength - 3);
    const SampleReference reference{*this, chrGenotypes, populationBAF};
    RunPlan plan{reference, minLength, chrid, pDelColumn, pDupColumn, extras.refine, hmm.get()};
    if (!deletionTails.empty())
        plan.tails = {&deletionTails[static_cast<std::size_t>(minLength - kFirstTailMinLength)],
                      &duplicationTails[static_cast<std::size_t>(minLength - kFirstTailMinLength)]};
    std::optional<GcDesign> gcDesign;
    if (extras.gcAdjust) plan.gcAdjust = &gcDesign.emplace(*gc);
    if (sexCheck) plan.sexCheck = &*sexCheck;
    if (sexChromosomes) plan.sexChromosomes = &*sexChromosomes;
    std::optional<QcMarkers> qcMarkers;
    if (!extras.qcPath.empty()) {
        plan.qcMarkers = &qcMarkers.emplace(QcMarkersOf(*this, gc ? &*gc : nullptr));
        plan.qcLimits = extras.qcLimits;
        plan.qcPath = extras.qcPath;
        StartTable("QC table", extras.qcPath, QcHeader());
    }
    std::unique_ptr<MosaicPlan> mosaic;
    if (!extras.mosaicPath.empty()) {
        mosaic = MakeMosaicPlan(*this, mapPath, extras);
        plan.mosaic = mosaic.get();
        StartTable("Mosaic table", extras.mosaicPath, MosaicTableHeader());
    }
    samplesNotRead = RunSamples(plan, jobs, extras.threads, outPath, extras.progressLine);
    return 0;
}

}  // namespace arraycnv
