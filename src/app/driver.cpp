#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <iostream>
#include <memory>

#include "app/output_collisions.h"
#include "app/sample_runner.h"
#include "mosaic/mosaic_table.h"
#include "pipeline/plan_parts.h"
#include "formats/qc_table.h"
#include "hmm/hmm_markers.h"
#include "hmm/likelihood_setup.h"
#include "pipeline/sex_check.h"
#include "text_io/append_file.h"
#include "reference_folder/gc_model.h"
#include "text_io/input_error.h"
#include "store/intensity.h"
#include "reference_folder/reference_cache.h"
#include "reference_folder/reference_check.h"
#include "reference_folder/reference_manifest.h"
#include "reference_folder/score_tail.h"
#include "reference_folder/sex_chromosome_map.h"
#include "formats/sample_list.h"

namespace arraycnv {
namespace {

double SecondsSince(std::time_t start) { return std::difftime(std::time(nullptr), start); }

// The p-value column for minimum length minLength must exist in both tables.
void CheckMinimumLength(int minLength, const Matrix<float>& pDel, const Matrix<float>& pDup,
                        const std::string& pDelPath, const std::string& pDupPath) {
    const int columns = std::min(pDel.num_cols(), pDup.num_cols());
    if (minLength - 3 >= 0 && minLength - 3 < columns) return;
    throw InputError("-min " + std::to_string(minLength) + " has no column in the p-value tables " +
                     pDelPath + " and " + pDupPath + ": these tables allow -min 3 to " +
                     std::to_string(columns + 2));
}

// The messages the readers write while they load a reference, for a reference taken from
// the cache instead, so that a run reads the same whether or not it found one.
void ReplayLoadingMessages(const Intensity& store) {
    for (int c = 1; c <= store.autosomes; ++c)
        if (store.markerCount[c] != 0)
            std::cerr << std::endl
                      << "Chromosome " << c << "\t" << store.markerCount[c] << " SNPs\t ";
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
            throw InputError("Reference folder " + extras.referenceDir +
                             ": its map holds chromosome " + std::to_string(c) +
                             ", which its manifest " + std::string(kManifestFile) +
                             " does not list");
        if (!extras.labels[c].empty()) store.chrLabel[c] = extras.labels[c];
    }
}

// The reference's GC model, when --gc-adjust needs it or --qc can use it, checked against the
// folder's manifest as it is read.
std::optional<GcCovariates> LoadGcModel(const Intensity& store, const std::string& mapPath,
                                        const RunExtras& extras,
                                        const ReferenceFolderCheck& folderCheck) {
    const std::string path = GcModelPath(mapPath);
    const bool qcFigures = !extras.qcPath.empty() || extras.sampleLoop;
    if (!extras.gcAdjust && (!qcFigures || !std::filesystem::exists(path))) return std::nullopt;
    if (extras.gcAdjust && !std::filesystem::exists(path))
        throw InputError("GC model " + path +
                         " could not be opened: --gc-adjust needs a reference "
                         "with a GC model (arraycnv-reference --genome, --gc-model or a "
                         "synthesised marker map)");
    ContentDigest digest;
    GcCovariates gc = ReadGcModel(path, store, nullptr,
                                  folderCheck.hasManifest() ? &digest : nullptr);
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

// Tail files number their lines from the tables' first column, minimum length 3.
constexpr int kFirstTailMinLength = 3;

// The tails of the p-value table at tablePath, from the tail file beside it, which must hold
// one for minLength.
std::vector<ScoreTail> ReadTableTails(const std::string& tablePath, int minLength) {
    const std::string path = tablePath + kScoreTailSuffix;
    if (!std::filesystem::exists(path))
        throw InputError("Score tail file " + path +
                         " could not be opened: --tail-pvalues reads "
                         "the fitted tails of " +
                         tablePath +
                         " there (arraycnv-reference writes "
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

// The fitted tails of the two p-value tables that --tail-pvalues reads (none for --hmm,
// whose rows carry p-values of their own), with the column for minLength.
struct RunTails {
    std::vector<ScoreTail> deletion, duplication;

    PValueTails at(int minLength) const {
        if (deletion.empty()) return {};
        const auto column = static_cast<std::size_t>(minLength - kFirstTailMinLength);
        return {&deletion[column], &duplication[column]};
    }
};

RunTails ReadRunTails(const RunExtras& extras, const std::string& pDelPath,
                      const std::string& pDupPath, int minLength) {
    RunTails tails;
    if (!extras.tailPValues || extras.hmm) return tails;
    tails.deletion = ReadTableTails(pDelPath, minLength);
    tails.duplication = ReadTableTails(pDupPath, minLength);
    return tails;
}

// The reference files a run reads and where the image of them is kept.
struct RunSources {
    std::vector<std::string> sources;  // ReferenceSources: what the image is made of
    std::vector<std::string> files;    // every file the readers read, in their order
    std::string cacheDir;
    std::optional<std::string> key;  // the image's key; none: no image is used
    std::string cachePath;
};

RunSources SourcesOfRun(const std::string& mapPath, const std::string& configDir,
                        const std::string& genotypePath, const std::string& pDelPath,
                        const std::string& pDupPath, const RunExtras& extras) {
    RunSources run;
    run.sources = ReferenceSources(mapPath, configDir, genotypePath);
    const std::vector<std::string>& s = run.sources;
    run.files = {s[0], s[1], s[2], s[3], s[4], pDelPath, pDupPath, s[5]};
    run.cacheDir = extras.cacheDir.empty() ? FolderOf(mapPath) : extras.cacheDir;
    // The same files read by another naming rule are another reference: its image has a key
    // and a file of its own.
    run.key = extras.useCache ? ReferenceKey(s) : std::nullopt;
    // The image keeps the likelihood caller's tables: its key names the model they were
    // worked out by, so that a build of another model makes an image of its own tables.
    if (run.key) {
        char model[64];
        std::snprintf(model, sizeof model, "likelihood model %016llx\n",
                      static_cast<unsigned long long>(LikelihoodModelDigest()));
        *run.key += model;
    }
    std::vector<std::string> cacheSources = s;
    if (extras.names != MarkerNamingRule::Classic) {
        const std::string rule = std::string("marker names ") + MarkerNamingRuleText(extras.names);
        if (run.key) *run.key += "\n" + rule;
        cacheSources.push_back(rule);
    }
    run.cachePath = CachePath(run.cacheDir, cacheSources);
    return run;
}

// Every file of the reference that a run may read, which no output may overwrite.
std::vector<std::string> ReferenceFilesOfRun(const RunSources& run, const std::string& pDelPath,
                                             const std::string& pDupPath,
                                             const std::string& mapPath,
                                             const std::string& configDir,
                                             const RunExtras& extras) {
    std::vector<std::string> files = run.files;
    for (const std::string& table : {pDelPath, pDupPath}) files.push_back(table + kScoreTailSuffix);
    files.insert(files.end(), {extras.hmmCalibrationPath, GcModelPath(mapPath),
                               SexChromosomeMapPath(mapPath), configDir + "/" + kManifestFile});
    return files;
}

// What the readers record as they read the reference: checksums, which serve the manifest's
// check and the image's record of its sources (which would otherwise read every source
// again), and the tail files' digests, checked against the manifest with the files read.
ReferenceReads StartReads(const ReferenceFolderCheck& folderCheck, const RunSources& run,
                          const RunTails& tails, const std::string& pDelPath,
                          const std::string& pDupPath) {
    ReferenceReads reads;
    reads.digests = folderCheck.hasManifest() || run.key.has_value();
    if (folderCheck.hasManifest() && !tails.deletion.empty())
        for (const std::string& table : {pDelPath, pDupPath})
            reads.files.emplace_back(table + kScoreTailSuffix,
                                     DigestFile(table + kScoreTailSuffix));
    return reads;
}

// The reference's tables, from its image when one of the same sources is there (the
// readers' messages replayed), else read from the files; reads records the checksums the
// manifest's check and the image's record of its sources need.
LoadedTables LoadReferenceTables(Intensity& store, const RunSources& run, ReferenceReads& reads,
                                 int minLength, const std::string& mapPath,
                                 const std::string& configDir, const std::string& genotypePath,
                                 const std::string& pDelPath, const std::string& pDupPath,
                                 MarkerNamingRule names) {
    LoadedTables tables;
    if (run.key && LoadReferenceCache(run.cachePath, *run.key, store, tables)) {
        ReplayLoadingMessages(store);
        // What the image recorded of its sources stands for what the readers would have seen.
        auto recorded = [&](std::size_t k) {
            if (reads.digests && k < tables.sourceDigests.size())
                reads.files.emplace_back(run.sources[k], tables.sourceDigests[k]);
        };
        for (std::size_t k = 0; k < 5; ++k) recorded(k);
        tables.pDelTable = store.readFile(pDelPath, &reads);
        tables.pDupTable = store.readFile(pDupPath, &reads);
        CheckMinimumLength(minLength, tables.pDelTable, tables.pDupTable, pDelPath, pDupPath);
        std::cerr << "\nReading Training Genotype File... Total Number of Markers: "
                  << store.markerTotal() << "...Done.";
        recorded(5);
        reads.panelMarkers = tables.panelMarkers;
        return tables;
    }
    store.readMAPFile(mapPath, &reads, names);
    store.Seg_CNV_Initial(configDir, &reads);
    tables.pDelTable = store.readFile(pDelPath, &reads);
    tables.pDupTable = store.readFile(pDupPath, &reads);
    CheckMinimumLength(minLength, tables.pDelTable, tables.pDupTable, pDelPath, pDupPath);
    tables.genotypes = store.readTrainingGenotypeFile(genotypePath, &reads);
    tables.panelMarkers = reads.panelMarkers;
    return tables;
}

// Writes the warnings about the reference, after a line end, one a line.
void WriteReferenceWarnings(const std::vector<std::string>& warnings) {
    if (warnings.empty()) return;
    std::cerr << '\n';
    for (const std::string& w : warnings) std::cerr << w << '\n';
}

// The likelihood caller's per-run tables for the store's markers, from the reference image
// when it held them, else made from the PFB column of the map at mapPath once and kept in
// tables. Throws InputError as ReadMapFrequencies.
const LikelihoodTables& LikelihoodTablesOf(const Intensity& store, LoadedTables& tables,
                                           const std::string& mapPath) {
    if (tables.likelihood.empty())
        tables.likelihood = MakeLikelihoodTables(store, ReadMapFrequencies(mapPath, store));
    return tables.likelihood;
}

// The population B-allele frequencies of the training genotypes, unless the image held them
// (a new image is written with them and the likelihood caller's tables), and the likelihood
// caller's reference with --hmm.
void PrepareFrequencies(const Intensity& store, LoadedTables& tables, const RunSources& run,
                        const ReferenceReads& reads, const std::string& mapPath, PlanParts& parts) {
    std::cerr << "\nComputing Population Allele Frequency:... ";
    const std::time_t start = std::time(nullptr);
    if (tables.populationBAF.dim() == 0) {
        tables.populationBAF = ComputePopulationBAlleleFrequency(tables.genotypes, store.chrStart);
        // The image keeps the likelihood caller's tables too: a run from it looks up no marker
        // names in the map's text and works out no table.
        if (run.key) {
            LikelihoodTablesOf(store, tables, mapPath);
            WriteReferenceCache(run.cachePath, *run.key, run.sources, reads.files, store, tables);
        }
    }
    if (parts.hmm) parts.readyLikelihoods(store, LikelihoodTablesOf(store, tables, mapPath));
    std::cerr << "...Done. Time: " << SecondsSince(start);
}

// The sex check, with --qc, --sex or the sex chromosomes' calling, and that calling when the
// folder's map holds X or Y markers; read before the results file is first opened, so that a
// bad sex file leaves nothing written.
// With --hmm: reads the likelihood caller's calibration into parts, before any other reference
// file, so that a reference without it fails first; returns the file's digest for the folder's
// check (empty without --hmm).
ContentDigest ReadCalibrationWithDigest(PlanParts& parts, const RunExtras& extras) {
    ContentDigest digest;
    if (extras.hmm) parts.callLikelihoods(extras.hmmCalibrationPath, digest);
    return digest;
}

// Checked once up front, so that no sample's calls are computed only to be lost.
void RefuseResultsFileNotAppendable(const std::string& outPath) {
    if (!CanAppendTo(outPath))
        throw InputError("Results file " + outPath + " could not be opened for appending");
}

// With --mosaic: the mosaic caller runs after each sample's calls, on the build's centromeres.
void PlanMosaicStage(PlanParts& parts, const Intensity& store, LoadedTables& tables,
                     const RunExtras& extras, const std::string& mapPath) {
    if (extras.mosaicPath.empty()) return;
    parts.findMosaics(store, LikelihoodTablesOf(store, tables, mapPath).frequency, mapPath,
                      ParseGenomeBuild(extras.mosaicBuild).value_or(GenomeBuild::GRCh37));
}

void PlanSexStages(PlanParts& parts, const Intensity& store, const RunExtras& extras,
                   const std::optional<SampleList>& list, const std::string& mapPath,
                   const ReferenceFolderCheck& folderCheck) {
    if (extras.sampleLoop)
        parts.sexCheck.emplace(LoadSexCheck(mapPath, extras.sexPath, {}));
    else if (list && (!extras.qcPath.empty() || !extras.sexPath.empty() || extras.sexChromosomes))
        parts.sexCheck.emplace(LoadSexCheck(mapPath, extras.sexPath, list->pairs));
    // X and Y are called by the likelihood model in every mode: the detectors' tables and
    // p-values are those of two copies.
    if (!extras.sexChromosomes || !parts.sexCheck || parts.sexCheck->table.size() == 0) return;
    std::string autosomeLabel;
    for (const std::string& label : extras.labels)
        if (autosomeLabel.empty()) autosomeLabel = label;
    parts.callSexChromosomes(store, autosomeLabel, extras.hmmCalibrationPath, folderCheck);
}

// The pairs firstSample..lastSample (numbered from 1) of the sample list, after its warnings
// on standard error. Throws InputError for a list of an odd number of tokens.
std::vector<SampleJob> SelectJobs(const SampleList& list, const std::string& listPath,
                                  int firstSample, int lastSample) {
    for (const std::string& warning : list.warnings) std::cerr << "\n" << warning;
    if (!list.warnings.empty()) std::cerr << std::flush;
    if (list.tokens % 2 != 0)
        throw InputError("Sample list " + listPath + " holds " + std::to_string(list.tokens) +
                         " tokens, an odd number: each sample needs a file path and an ID, so "
                         "no sample is called");
    const std::vector<SamplePair>& pairs = list.pairs;
    std::vector<SampleJob> jobs;
    for (int number = std::max(firstSample, 1);
         number <= lastSample && number <= static_cast<int>(pairs.size()); ++number)
        jobs.push_back({number, pairs[static_cast<std::size_t>(number - 1)]});
    return jobs;
}

// Plans the samples' calling on the loaded reference and runs the jobs (RunSamples), the QC
// table started first. Returns the number of samples that could not be read.
int CallSelectedSamples(const Intensity& store, const LoadedTables& tables, PlanParts& parts,
                        const std::optional<GcCovariates>& gc, const RunTails& tails, int chrid,
                        int minLength, const std::vector<SampleJob>& jobs,
                        const std::string& outPath, const RunExtras& extras) {
    const Vector<float> pDelColumn = tables.pDelTable.getCol(minLength - 3);
    const Vector<float> pDupColumn = tables.pDupTable.getCol(minLength - 3);
    const SampleReference reference{store, tables.genotypes, tables.populationBAF};
    RunPlan plan{SamplePlan{reference, minLength, chrid, pDelColumn, pDupColumn, extras.refine}};
    plan.sample.tails = tails.at(minLength);
    if (extras.gcAdjust) parts.adjustForGc(*gc);
    if (!extras.qcPath.empty()) {
        parts.measureQc(store, gc ? &*gc : nullptr);
        plan.sample.qcLimits = extras.qcLimits;
        plan.qcPath = extras.qcPath;
        StartTable("QC table", extras.qcPath, QcHeader());
    }
    if (!extras.mosaicPath.empty()) {
        plan.mosaicPath = extras.mosaicPath;
        StartTable("Mosaic table", extras.mosaicPath, MosaicTableHeader());
    }
    parts.pointAt(plan.sample);
    return RunSamples(plan, jobs, extras.threads, outPath, extras.progressLine);
}

// Builds the plan of a run whose front end reads and writes its own samples (with the QC
// figures always) and runs its loop; returns the samples it could not read.
int HandOver(const Intensity& store, const LoadedTables& tables, PlanParts& parts,
             const std::optional<GcCovariates>& gc, int chrid, int minLength,
             const RunExtras& extras) {
    const Vector<float> pDelColumn = tables.pDelTable.getCol(minLength - 3);
    const Vector<float> pDupColumn = tables.pDupTable.getCol(minLength - 3);
    const SampleReference reference{store, tables.genotypes, tables.populationBAF};
    SamplePlan plan{reference, minLength, chrid, pDelColumn, pDupColumn, extras.refine};
    if (extras.gcAdjust) parts.adjustForGc(*gc);
    parts.measureQc(store, gc ? &*gc : nullptr);
    plan.qcLimits = extras.qcLimits;
    parts.pointAt(plan);
    return extras.sampleLoop(plan);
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
    PlanParts parts;
    const ContentDigest calibrationDigest = ReadCalibrationWithDigest(parts, extras);
    // Read up front too; the likelihood caller's rows carry p-values of their own.
    const RunTails tails = ReadRunTails(extras, pDelPath, pDupPath, minLength);
    InitialIntensity(extras.referenceDir.empty() ? kClassicAutosomes : extras.autosomes);
    const std::string configDir = extras.referenceDir.empty() ? "./configfile"
                                                              : extras.referenceDir;
    // A folder with a manifest is checked by size here, and by checksum as the readers read
    // it; from the image, by the checksums the image recorded of its sources, taken by the run
    // that read them.
    const ReferenceFolderCheck folderCheck(configDir);
    if (parts.hmm) folderCheck.checkRead(extras.hmmCalibrationPath, calibrationDigest);
    const RunSources run = SourcesOfRun(mapPath, configDir, genotypePath, pDelPath, pDupPath,
                                        extras);
    std::vector<std::string> warnings = folderCheck.cutFiles(run.files);
    // Read before the reference, whose image may be written, so that a list file that is
    // also an output is refused first; a list that cannot be read is left to its own message
    // below.
    const auto list = ReadSampleList(listPath);
    RefuseOutputsOverRunFiles(
        outPath, extras, run.key ? &run.cachePath : nullptr, listPath, list,
        ReferenceFilesOfRun(run, pDelPath, pDupPath, mapPath, configDir, extras));
    if (extras.useCache) RemoveStaleImageTemporaries(run.cacheDir);
    ReferenceReads reads = StartReads(folderCheck, run, tails, pDelPath, pDupPath);
    LoadedTables tables = LoadReferenceTables(*this, run, reads, minLength, mapPath, configDir,
                                              genotypePath, pDelPath, pDupPath, extras.names);
    for (std::string& w : folderCheck.afterReading(reads, markerTotal(), genotypePath))
        warnings.push_back(std::move(w));
    WriteReferenceWarnings(warnings);
    std::cerr << "Time: " << SecondsSince(loadStart);
    PrepareFrequencies(*this, tables, run, reads, mapPath, parts);
    if (!extras.referenceDir.empty()) UseFolderLabels(*this, extras);
    PlanSexStages(parts, *this, extras, list, mapPath, folderCheck);
    PlanMosaicStage(parts, *this, tables, extras, mapPath);
    // Before the results file is first opened too, so that a GC model that differs from the
    // manifest leaves nothing written.
    const std::optional<GcCovariates> gc = LoadGcModel(*this, mapPath, extras, folderCheck);
    if (extras.sampleLoop) {
        samplesNotRead = HandOver(*this, tables, parts, gc, chrid, minLength, extras);
        return 0;
    }
    RefuseResultsFileNotAppendable(outPath);
    if (!list) {
        std::cerr << "Intensity list file  " << listPath << "  could not be opened" << std::endl;
        return 1;
    }
    const std::vector<SampleJob> jobs = SelectJobs(*list, listPath, firstSample, lastSample);
    samplesNotRead = CallSelectedSamples(*this, tables, parts, gc, tails, chrid, minLength, jobs,
                                         outPath, extras);
    return 0;
}

}  // namespace arraycnv
