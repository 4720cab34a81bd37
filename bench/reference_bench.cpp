// Times the phases of a reference build: marker map, model tables, simulated training panel,
// reading back through the caller's readers, and the null-sample calibration per thread count.
// Usage: reference_bench [markers [null samples [max threads]]]   (defaults 560000 20 2)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "detect/chromosome_calling.h"
#include "detect/refined_calling.h"
#include "model/marker_map.h"
#include "model/mosaic.h"
#include "builder/model_tables.h"
#include "builder/pvalue_calibration.h"
#include "builder/table_files.h"
#include "builder/training_panel.h"
#include "store/intensity.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs a reference build from start to finish in a temporary folder, each phase using what the
// previous ones produced: the map and tables are written, the panel is drawn from a mosaic over
// that map, and the readers load the files back into an Intensity store. That store, the genotypes
// and their frequencies then feed the calibration, repeated for each thread count. One start
// variable is reset before each phase, and Report prints its wall time with the peak memory so
// far.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double PeakRssMb() {
    // ru_maxrss is in kilobytes on Linux and is a high-water mark for the whole process, so a
    // later phase never shows less than an earlier one, even if it needs little itself.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void Report(const char* phase, double seconds) {
    std::printf("%-40s %9.2f s   peak RSS %8.1f MB\n", phase, seconds, PeakRssMb());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace arraycnv;
    const int markers = argc > 1 ? std::atoi(argv[1]) : 560000;
    const int nullSamples = argc > 2 ? std::atoi(argv[2]) : 20;
    const int maxThreads = argc > 3 ? std::atoi(argv[3]) : 2;
    // The process ID keeps simultaneous runs out of each other's files.
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("reference-bench-" + std::to_string(::getpid())))
                                .string();
    std::filesystem::create_directories(dir);

    auto start = Clock::now();
    const MarkerMap map = SynthesizeMarkerMap(markers, 1);
    WriteMarkerMapFile(dir + "/map.pfb", map);
    Report("marker map (synthesise + write)", SecondsSince(start));

    start = Clock::now();
    const SignalModel model;
    // The z-scores come first because both the NCP and LD tables are computed from them.
    const Matrix<float> zScores = ZScoreTable(model);
    const Vector<float> ncp = NcpBafMean(model, zScores);
    const Vector<float> ld = CorLdTable(model, zScores);
    const Matrix<float> tails = SegmentTailTable();
    Report("model tables (compute)", SecondsSince(start));
    start = Clock::now();
    WriteTableFile(dir + "/z.score.all.BAF.all.maf.adjusted.mean.0.var.1.txt", zScores);
    WriteValuesFile(dir + "/NCP.BAF.mean.adjusted.txt", ncp);
    WriteValuesFile(dir + "/corLD.std.0.05.txt", ld);
    WriteTableFile(dir + "/p.segment.txt", tails);
    Report("model tables (write)", SecondsSince(start));

    start = Clock::now();
    Rng founders(2);
    const HaplotypeMosaic mosaic(map, MosaicSettings{}, founders);
    ProgressBar quiet("", 1, false);
    WriteSimulatedPanel(dir + "/panel.txt", mosaic, 3, quiet);
    Report("simulated panel (draw + write)", SecondsSince(start));

    start = Clock::now();
    Intensity store;
    ChromosomeGenotypes genotypes;
    {
        // A null buffer makes cerr discard the readers' messages, which would otherwise mix with
        // the figures.
        std::streambuf* saved = std::cerr.rdbuf(nullptr);
        store.InitialIntensity();
        store.readMAPFile(dir + "/map.pfb");
        store.Seg_CNV_Initial(dir);
        genotypes = store.readTrainingGenotypeFile(dir + "/panel.txt");
        std::cerr.rdbuf(saved);
        std::cerr.clear();
    }
    // Uses the chromosome offsets in store, so the map must have been read by now.
    const Vector<float> populationBAF = ComputePopulationBAlleleFrequency(genotypes,
                                                                          store.chrStart);
    Report("read back through the caller's readers", SecondsSince(start));

    const SampleReference reference{store, genotypes, populationBAF};
    const NullGenotypes nulls(mosaic);
    // Only the thread count changes between rounds, so their times can be compared directly.
    for (int threads = 1; threads <= maxThreads; ++threads) {
        CalibrationSettings settings;
        settings.nullSamples = nullSamples;
        settings.threads = threads;
        start = Clock::now();
        CallNullSamples(reference, map, nulls, settings, {&CallChromosome, &CallChromosomeRefined},
                        quiet);
        const double seconds = SecondsSince(start);
        const std::string label = std::to_string(nullSamples) + " null samples, " +
                                  std::to_string(threads) + " thread(s)";
        Report(label.c_str(), seconds);
        // This is elapsed time divided by samples, not the time one sample takes on its thread: 30
        // s for 20 samples prints 1.500 whatever the thread count.
        std::printf("%-40s %9.3f s per null sample (8 minimum lengths, plain and refine)\n", "",
                    seconds / nullSamples);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
