#include <iostream>

#include "model/marker_map.h"
#include "simulate/caller_markers.h"
#include "simulate/cohort.h"
#include "simulate/family_cohort.h"
#include "simulate/simulate_options.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"

namespace arraycnv {
namespace {

void Run(const SimulateOptions& options) {
    const std::string mapPath = MarkerMapPath(options);
    const MarkerMap map = ReadMarkerMapFile(mapPath);
    CheckCallerReadsMapAlike(mapPath, map);
    std::cerr << "arraycnv-simulate: " << map.size() << " markers from " << mapPath << '\n';
    if (options.family.trios > 0) {
        const FamilyFiles files = SimulateFamilies(
            map, options.cohort, options.family, options.outDir, [&](int k, const std::string& id) {
                std::cerr << "arraycnv-simulate: sample " << k + 1 << "/" << 3 * options.family.trios
                          << " " << id << '\n';
            });
        std::cerr << "arraycnv-simulate: sample list " << files.cohort.sampleList << "\n"
                  << "arraycnv-simulate: truth " << files.cohort.truth << "\n"
                  << "arraycnv-simulate: pedigree " << files.pedigree << "\n"
                  << "arraycnv-simulate: origins " << files.origins << '\n';
        return;
    }
    const CohortFiles files = SimulateCohort(
        map, options.cohort, options.outDir, [&](int k, const std::string& id) {
            std::cerr << "arraycnv-simulate: sample " << k + 1 << "/" << options.cohort.samples
                      << " " << id << '\n';
        });
    std::cerr << "arraycnv-simulate: sample list " << files.sampleList << "\n"
              << "arraycnv-simulate: truth " << files.truth << '\n';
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
