/*
 * Runs the command that writes simulated samples to a folder. main parses the options and answers
 * help or version requests; otherwise Run loads the marker map, adds the GC wave shape and the X
 * and Y reference where they apply, and hands the settings to either RunFamilies or RunUnrelated.
 * Both take the same optional VCF, which is passed to the simulation by pointer and written once
 * the simulation has returned.
 */
#include <iostream>

#include <filesystem>
#include <optional>

#include "model/gc_wave.h"
#include "model/marker_map.h"
#include "simulate/caller_markers.h"
#include "simulate/cohort.h"
#include "simulate/family_cohort.h"
#include "simulate/simulate_options.h"
#include "reference_folder/reference_manifest.h"
#include "reference_folder/gc_model.h"
#include "text_io/input_error.h"
#include "cli/help_request.h"
#include "cli/run_log.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"

namespace arraycnv {
namespace {

// The wave shape from the GC model beside the marker map.
std::vector<float> LoadGcWaveShape(const std::string& mapPath, const MarkerMap& map,
                                   const RunLog& log) {
    const std::string path = GcModelPath(mapPath);
    // Checked before reading so that the message can name the options that produce the missing GC
    // model.
    if (!std::filesystem::exists(path))
        throw InputError("--gc-wave needs the reference's GC model " + path +
                         ", which does not exist (build the reference with --genome or --gc-model, "
                         "or with a synthesised marker map)");
    GcTableCounts counts;
    const GcCovariates gc = ReadGcTableOfNames(path, map.name, &counts);
    // The count of matched names shows how much of the map the GC model covers.
    log.info("GC model " + path + ", " + std::to_string(counts.matched) + " of " +
             std::to_string(map.size()) + " markers");
    return GcWaveShape(gc);
}

// The platform's marker map, read as the caller reads it.
MarkerMap LoadMarkerMap(const std::string& mapPath, const RunLog& log) {
    // A folder built for an array's own names reads its map by the rule its manifest records,
    // as the caller's --reference does.
    const MapReading reading = MapReadingOf(mapPath);
    const MarkerNamingRule names = reading.names;
    // The built map writes its autosomes as numbers alone: the manifest says how many there are.
    MarkerMap map = ReadMarkerMapFile(mapPath, nullptr, names, nullptr, reading.autosomes);
    CheckCallerReadsMapAlike(mapPath, map, names);
    log.info(std::to_string(map.size()) + " markers from " + mapPath +
             (names == MarkerNamingRule::All ? " (every marker name)" : ""));
    return map;
}

// Does nothing when no VCF was asked for. It has to follow the simulation, which is what adds the
// samples.
void WriteCohortVcf(const std::string& path, const std::optional<CohortVcf>& vcf,
                    const RunLog& log) {
    if (!vcf) return;
    vcf->write(path);
    log.info("cohort VCF " + path);
}

// Reports sample k + 1 of count.
std::function<void(int, const std::string&)> SampleProgress(const RunLog& log, int count) {
    // The log is captured by reference, so the returned function must not outlive it. k counts
    // from 0: with a count of 30, k = 0 is reported as "sample 1/30".
    return [&log, count](int k, const std::string& id) {
        log.info("sample " + std::to_string(k + 1) + "/" + std::to_string(count) + " " + id);
    };
}

void RunFamilies(const SimulateOptions& options, const MarkerMap& map, const CohortSettings& cohort,
                 std::optional<CohortVcf>& vcf, const RunLog& log) {
    // A trio is three samples, so 10 trios report progress up to 30. The VCF pointer is null when
    // the optional is empty.
    const FamilyFiles files = SimulateFamilies(map, cohort, options.family, options.outDir,
                                               SampleProgress(log, 3 * options.family.trios),
                                               vcf ? &*vcf : nullptr);
    WriteCohortVcf(options.vcfPath, vcf, log);
    log.info("sample list " + files.cohort.sampleList);
    log.info("truth " + files.cohort.truth);
    log.info("pedigree " + files.pedigree);
    log.info("origins " + files.origins);
}

void RunUnrelated(const SimulateOptions& options, const MarkerMap& map,
                  const CohortSettings& cohort, std::optional<CohortVcf>& vcf, const RunLog& log) {
    const CohortFiles files = SimulateCohort(map, cohort, options.outDir,
                                             SampleProgress(log, options.cohort.samples),
                                             vcf ? &*vcf : nullptr);
    WriteCohortVcf(options.vcfPath, vcf, log);
    log.info("sample list " + files.sampleList);
    log.info("truth " + files.truth);
    // An empty path means that this kind of file was not produced, so its log line is left out.
    if (!files.commonCnvs.empty()) log.info("common CNVs " + files.commonCnvs);
    if (!files.sexes.empty()) log.info("sexes " + files.sexes);
    if (!files.mosaicTruth.empty()) log.info("mosaic truth " + files.mosaicTruth);
}

void Run(const SimulateOptions& options, const RunLog& log) {
    const std::string mapPath = MarkerMapPath(options);
    const MarkerMap map = LoadMarkerMap(mapPath, log);
    // A copy, because the wave shape and the X and Y reference are filled in below while the
    // parsed options stay constant.
    CohortSettings cohort = options.cohort;
    // The GC model is needed only for a nonzero wave; without one, a map that has no GC model
    // beside it still works.
    if (cohort.gcWave != 0.0) cohort.gcWaveShape = LoadGcWaveShape(mapPath, map, log);
    // cohort.sexChromosomes points into this object, so it must stay alive until the simulation
    // below has finished.
    const std::optional<SexChromosomeReference> sexChromosomes = LoadSexChromosomeReference(
        mapPath);
    // Families are simulated without this reference: with any trios the pointer is not set here,
    // and the VCF then gets no X and Y markers either.
    if (sexChromosomes && options.family.trios == 0) {
        cohort.sexChromosomes = &*sexChromosomes;
        log.info(std::to_string(sexChromosomes->markers.size()) +
                 " chromosome X and Y markers from " + SexChromosomeMapPath(mapPath));
    }
    // Created after the X and Y reference is settled, since its constructor takes those markers.
    std::optional<CohortVcf> vcf;
    if (!options.vcfPath.empty())
        vcf.emplace(map, cohort.sexChromosomes ? &cohort.sexChromosomes->markers : nullptr);
    if (options.family.trios > 0)
        RunFamilies(options, map, cohort, vcf, log);
    else
        RunUnrelated(options, map, cohort, vcf, log);
}

}  // namespace
}  // namespace arraycnv

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-simulate", [&] {
        SimulateOptions options;
        const OptionTable table = SimulateOptionTable(options);
        ParseOrHelp(table, argc, argv, 1, [&options] { options.help = true; });
        // Help and version return before Validate, so they work without the options a real run
        // requires.
        if (options.help) {
            std::cout << table.help(SimulateUsageLine());
            return 0;
        }
        if (options.version) {
            std::cout << VersionText("arraycnv-simulate");
            return 0;
        }
        Validate(options);
        Run(options, RunLog("arraycnv-simulate", std::cerr));
        return 0;
    });
}
