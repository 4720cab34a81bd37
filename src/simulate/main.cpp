#include <iostream>

#include "model/marker_map.h"
#include "simulate/cohort.h"
#include "simulate/simulate_options.h"
#include "store/input_error.h"
#include "store/option_values.h"

namespace arraycnv {
namespace {

void Run(const SimulateOptions& options) {
    const std::string mapPath = MarkerMapPath(options);
    MarkerMapDrops drops;
    const MarkerMap map = ReadMarkerMapFile(mapPath, &drops);
    // The caller indexes every record of the map, a repeated name included; a map that
    // repeats names would put the truth's marker indices out of step with the calls.
    if (drops.duplicateName > 0)
        throw InputError("Marker map " + mapPath + " lists " + std::to_string(drops.duplicateName) +
                         " marker names more than once");
    std::cerr << "arraycnv-simulate: " << map.size() << " markers from " << mapPath << '\n';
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
    try {
        const SimulateOptions options = ParseSimulateOptions(argc, argv);
        if (options.help) {
            WriteSimulateUsage(std::cout);
            return 0;
        }
        Run(options);
    } catch (const UsageError& e) {
        std::cerr << "arraycnv-simulate: error: " << e.what()
                  << "\nTry 'arraycnv-simulate --help'.\n";
        return 1;
    } catch (const InputError& e) {
        std::cerr << "arraycnv-simulate: error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
