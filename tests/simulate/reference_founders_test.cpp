#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/marker_map.h"
#include "model/mosaic.h"
#include "builder/reference_builder.h"
#include "simulate/cohort.h"
#include "support/test_files.h"

namespace arraycnv {
namespace {

namespace fs = std::filesystem;

// Simulated samples must come from the founders of the reference's training panel, or their
// linkage disequilibrium would not be the one the duplication model was trained on. The
// simulator rebuilds the mosaic from the reference's marker map and seed; rebuilding the
// panel's first chromosome from it shows that the two mosaics are one.
TEST(ReferenceFounders, SimulatorMosaicRebuildsTheTrainingPanel) {
    const testing::TempDir temp;
    const fs::path dir = temp.path();
    ReferenceSettings settings;
    settings.outDir = (dir / "configfile").string();
    settings.markers = 4000;
    settings.nullSamples = 2;
    settings.seed = 7;
    settings.threads = 1;
    settings.progress = false;
    BuildReference(settings);

    const MarkerMap map = ReadMarkerMapFile((dir / "configfile" / "Illumina.550k.pfb").string());
    Rng founders = ReferenceFounderRng(settings.seed);
    const HaplotypeMosaic mosaic(map, settings.mosaic, founders);
    // The builder draws chromosome c of its panel from stream c of its panel seed, which is
    // the first number of stream 3 of its seed.
    Rng rng = Rng::ForStream(Rng::ForStream(settings.seed, 3).next(), 1);
    std::vector<std::vector<std::uint8_t>> haplotypes(600);
    for (auto& h : haplotypes) mosaic.DrawHaplotypeInto(rng, 1, h);

    std::ifstream panel(dir / "configfile" / "Illumina.550K.training.genotype");
    std::string line;
    int compared = 0;
    const int n = mosaic.starts()[2];
    for (int i = 0; i < n && std::getline(panel, line); ++i) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        ASSERT_EQ(name, map.name[i]);
        if (IsCopyNumberProbe(name)) continue;
        for (int s = 0; s < 300; ++s) {
            int code = -1;
            fields >> code;
            ASSERT_EQ(code, haplotypes[2 * s][i] + haplotypes[2 * s + 1][i])
                << "marker " << name << ", panel sample " << s;
            ++compared;
        }
    }
    EXPECT_GT(compared, 300 * 100);
}

}  // namespace
}  // namespace arraycnv
