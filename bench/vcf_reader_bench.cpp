// Reading a cohort BCF's LRR and BAF in batches of samples: CPU time per sample and peak
// memory for several batch sizes on one file, so that memory is seen to follow the batch,
// not the cohort. The BCF (random signals and genotypes on a synthesised map) is written
// once to a temporary folder; each batch size is read in a child process of its own, whose
// peak resident memory the parent reports.
//
// Usage: vcf_reader_bench [samples [markers [batch...]]]   (default 400 100000 25 100 400)
//
// VCF_BENCH_THREADS=N decompresses the first pass on N extra htslib threads and reads the
// later ones on N threads side by side; VCF_BENCH_FILE=BCF with
// VCF_BENCH_MAP=PFB reads that file against that map instead of writing one (samples and
// markers are then ignored).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/marker_map.h"
#include "simulate/cohort_vcf.h"
#include "store/intensity.h"
#include "tool/quiet_standard_error.h"
#include "vcf/vcf_signal_reader.h"

namespace {

using namespace arraycnv;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A cohort of random signals: LRR normal, BAF at the genotype's centre plus noise.
void WriteCohort(const MarkerMap& map, int samples, const std::string& path) {
    CohortVcf vcf(map, nullptr);
    std::mt19937_64 rng(7);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    std::uniform_int_distribution<int> genotype(0, 2);
    std::vector<float> lrr(map.size()), baf(map.size());
    std::vector<std::int8_t> bAlleles(map.size());
    for (int k = 0; k < samples; ++k) {
        for (int g = 0; g < map.size(); ++g) {
            bAlleles[g] = static_cast<std::int8_t>(genotype(rng));
            baf[g] = std::min(1.0f, std::max(0.0f, 0.5f * bAlleles[g] + noise(rng)));
            lrr[g] = 4 * noise(rng);
        }
        vcf.add("s" + std::to_string(k), baf, lrr, bAlleles);
    }
    vcf.write(path);
}

// Reads every sample in batches of `batch` in this process; prints CPU seconds per sample.
void ReadAll(const std::string& bcf, const Intensity& store, int batch, int threads) {
    const double cpu = CpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    VcfReadSettings settings;
    settings.decompressionThreads = threads;
    settings.passThreads = std::max(threads, 1);
    VcfSignalReader reader(bcf, store, settings);
    const int samples = static_cast<int>(reader.samples().size());
    std::vector<VcfSampleSignals> signals;
    double checksum = 0.0;
    for (int first = 0; first < samples; first += batch) {
        reader.readBatch(first, std::min(batch, samples - first), signals);
        for (const VcfSampleSignals& s : signals)
            checksum += s.lrr[0] + s.baf[store.markerTotal() - 1];
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    std::printf("%8d %7d %14.4f %10.2f %12.3g", batch, (samples + batch - 1) / batch,
                (CpuSeconds() - cpu) / samples, seconds, checksum);
}

// Resident memory of this process now, in MB.
double ResidentMb() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    if (statm != nullptr) std::fclose(statm);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int samples = argc > 1 ? std::atoi(argv[1]) : 400;
    const int markers = argc > 2 ? std::atoi(argv[2]) : 100000;
    std::vector<int> batches;
    for (int i = 3; i < argc; ++i) batches.push_back(std::atoi(argv[i]));
    if (batches.empty()) batches = {25, 100, 400};

    const char* threadsText = std::getenv("VCF_BENCH_THREADS");
    const int threads = threadsText != nullptr ? std::atoi(threadsText) : 0;
    const char* givenFile = std::getenv("VCF_BENCH_FILE");
    const char* givenMap = std::getenv("VCF_BENCH_MAP");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("vcf_reader_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string bcf = (dir / "cohort.bcf").string();
    std::string mapPath = (dir / "map.pfb").string();
    if (givenFile != nullptr && givenMap != nullptr) {
        bcf = givenFile;
        mapPath = givenMap;
    } else {
        const MarkerMap map = SynthesizeMarkerMap(markers, 3);
        WriteCohort(map, samples, bcf);
        WriteMarkerMapFile(mapPath, map);
    }
    Intensity store;
    store.InitialIntensity();
    {
        QuietStandardError quiet;
        store.readMAPFile(mapPath);
    }
    std::printf(
        "%s: %d markers, BCF %.1f MB, %d reading threads; resident before the reads "
        "%.1f MB, a sample's signals %.2f MB\n",
        bcf.c_str(), store.markerTotal(), std::filesystem::file_size(bcf) / 1e6, threads,
        ResidentMb(), 8.0 * store.markerTotal() / 1e6);
    std::printf("%8s %7s %14s %10s %12s %12s\n", "batch", "passes", "CPU s/sample", "wall s",
                "checksum", "peak RSS MB");
    for (const int batch : batches) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            ReadAll(bcf, store, batch, threads);
            std::fflush(stdout);
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        std::printf(" %12.1f\n", usage.ru_maxrss * 1024.0 / 1e6);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
