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
#include "tool/companion_tool.h"
#include "tool/tool_version.h"

namespace arraycnv {
namespace {

// The wave shape from the GC model beside the marker map.
std::vector<float> LoadGcWaveShape(const std::string& mapPath, const MarkerMap& map) {
    const std::string path = GcModelPath(mapPath);
    if (!std::filesystem::exists(path))
        throw InputError("--gc-wave needs the reference's GC model " + path +
                         ", which does not exist (build the reference with --genome or --gc-model, "
                         "or with a synthesised marker map)");
    GcTableCounts counts;
    const GcCovariates gc = ReadGcTableOfNames(path, map.name, &counts);
    std::cerr << "arraycnv-simulate: GC model " << path << ", " << counts.matched << " of "
              << map.size() << " markers\n";
    return GcWaveShape(gc);
}

void WriteCohortVcf(const std::string& path, const std::optional<CohortVcf>& vcf) {
    if (!vcf) return;
    vcf->write(path);
    std::cerr << "arraycnv-simulate: cohort VCF " << path << '\n';
}

void Run(const SimulateOptions& options) {
    const std::string mapPath = MarkerMapPath(options);
    // A folder built for an array's own names reads its map by the rule its manifest records,
    // as the caller's --reference does.
    const MapReading reading = MapReadingOf(mapPath);
    const MarkerNamingRule names = reading.names;
    // The built map writes its autosomes as numbers alone: the manifest says how many there are.
    const MarkerMap map = ReadMarkerMapFile(mapPath, nullptr, names, nullptr, reading.autosomes);
    CheckCallerReadsMapAlike(mapPath, map, names);
    std::cerr << "arraycnv-simulate: " << map.size() << " markers from " << mapPath
              << (names == MarkerNamingRule::All ? " (every marker name)" : "") << '\n';
    CohortSettings cohort = options.cohort;
    if (cohort.gcWave != 0.0) cohort.gcWaveShape = LoadGcWaveShape(mapPath, map);
    const std::optional<SexChromosomeReference> sexChromosomes = LoadSexChromosomeReference(
        mapPath);
    if (sexChromosomes && options.family.trios == 0) {
        cohort.sexChromosomes = &*sexChromosomes;
        std::cerr << "arraycnv-simulate: " << sexChromosomes->markers.size()
                  << " chromosome X and Y markers from " << SexChromosomeMapPath(mapPath) << '\n';
    }
    std::optional<CohortVcf> vcf;
    if (!options.vcfPath.empty())
        vcf.emplace(map, cohort.sexChromosomes ? &cohort.sexChromosomes->markers : nullptr);
    CohortVcf* const collected = vcf ? &*vcf : nullptr;
    if (options.family.trios > 0) {
        const FamilyFiles files = SimulateFamilies(
            map, cohort, options.family, options.outDir, [&](int k, const std::string& id) {
                std::cerr << "arraycnv-simulate: sample " << k + 1 << "/" << 3 * options.family.trios
                          << " " << id << '\n';
            }, collected);
        WriteCohortVcf(options.vcfPath, vcf);
        std::cerr << "arraycnv-simulate: sample list " << files.cohort.sampleList << "\n"
                  << "arraycnv-simulate: truth " << files.cohort.truth << "\n"
                  << "arraycnv-simulate: pedigree " << files.pedigree << "\n"
                  << "arraycnv-simulate: origins " << files.origins << '\n';
        return;
    }
    const CohortFiles files = SimulateCohort(
        map, cohort, options.outDir, [&](int k, const std::string& id) {
            std::cerr << "arraycnv-simulate: sample " << k + 1 << "/" << options.cohort.samples
                      << " " << id << '\n';
        }, collected);
    WriteCohortVcf(options.vcfPath, vcf);
    std::cerr << "arraycnv-simulate: sample list " << files.sampleList << "\n"
              << "arraycnv-simulate: truth " << files.truth << '\n';
    if (!files.commonCnvs.empty()) std::cerr << "arraycnv-simulate: common CNVs " << files.commonCnvs << '\n';
    if (!files.sexes.empty()) std::cerr << "arraycnv-simulate: sexes " << files.sexes << '\n';
    if (!files.mosaicTruth.empty())
        std::cerr << "arraycnv-simulate: mosaic truth " << files.mosaicTruth << '\n';
}

}  // namespace
}  // namespace arraycnv

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-simulate", [&] {
        const SimulateOptions options = ParseSimulateOptions(argc, argv);
        if (options.help) {
            WriteSimulateUsage(std::cout);
            return 0;
        }
        if (options.version) {
            std::cout << VersionText("arraycnv-simulate");
            return 0;
        }
        Run(options);
        return 0;
    });
}
