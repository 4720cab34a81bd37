// Read throughput of the map, training genotype and sample readers on full-size 550K-array
// files, next to a plain sequential read() of the same files (both from the page cache), and
// the peak memory of loading a full-size reference (marker map, training genotypes and their
// population frequencies, the four model tables and the two p-value tables).
//
// Usage: readers_bench [markers]   (default 560000; files go to a temporary folder)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "store/intensity.h"

namespace {

using arraycnv::Intensity;

// GRCh37 autosome lengths in base pairs; markers are spread in proportion to them.
constexpr long kChromosomeLength[23] = {
    0,         249250621, 243199373, 198022430, 191154276, 180915260, 171115067, 159138663,
    146364022, 141213431, 135534747, 135006516, 133851895, 115169878, 107349540, 102531392,
    90354753,  81195210,  78077248,  59128983,  63025520,  48129895,  51304566};

struct Marker {
    std::string name;
    int chr;
    int position;
};

// Buffered writer for the generated files.
class Output {
public:
    explicit Output(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
        if (file_ == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
    }
    ~Output() { std::fclose(file_); }
    void put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), file_); }

private:
    std::FILE* file_;
};

std::vector<Marker> MakeMarkers(int count, std::mt19937_64& rng) {
    long genome = 0;
    for (int c = 1; c <= 22; ++c) genome += kChromosomeLength[c];
    std::vector<Marker> markers;
    markers.reserve(static_cast<std::size_t>(count));
    int id = 0;
    for (int c = 1; c <= 22; ++c) {
        const int n = static_cast<int>(static_cast<double>(count) * kChromosomeLength[c] / genome);
        std::uniform_int_distribution<int> position(1, static_cast<int>(kChromosomeLength[c]));
        for (int i = 0; i < n; ++i, ++id) {
            const char* prefix = id % 50 == 0 ? "cnvi" : "rs";
            markers.push_back(Marker{prefix + std::to_string(1000000 + id), c, position(rng)});
        }
    }
    // Real maps are often sorted by name, so the reader's sort by position is exercised.
    std::sort(markers.begin(), markers.end(),
              [](const Marker& a, const Marker& b) { return a.name < b.name; });
    return markers;
}

void WriteSample(const std::filesystem::path& path, const std::vector<Marker>& markers,
                 std::mt19937_64& rng) {
    std::uniform_real_distribution<double> baf(0.0, 1.0);
    std::normal_distribution<double> lrr(0.0, 0.2);
    char values[64];
    Output sample(path.string());
    sample.put("Name\tChr\tPosition\tS1.GType\tS1.Log R Ratio\tS1.B Allele Freq\r\n");
    for (const Marker& m : markers) {
        std::snprintf(values, sizeof values, "\tAB\t%.7f\t%.7f\r\n", lrr(rng), baf(rng));
        sample.put(m.name + '\t' + std::to_string(m.chr) + '\t' + std::to_string(m.position) +
                   values);
    }
}

// The plain three-column layout: name, BAF, LRR.
void WritePlainSample(const std::filesystem::path& path, const std::vector<Marker>& markers,
                      std::mt19937_64& rng) {
    std::uniform_real_distribution<double> baf(0.0, 1.0);
    std::normal_distribution<double> lrr(0.0, 0.2);
    char values[64];
    Output plain(path.string());
    plain.put("Name BAF LRR\n");
    for (const Marker& m : markers) {
        std::snprintf(values, sizeof values, "\t%.7f\t%.7f\n", baf(rng), lrr(rng));
        plain.put(m.name + values);
    }
}

void WriteFiles(const std::filesystem::path& dir, int count) {
    std::mt19937_64 rng(20240601);
    std::vector<Marker> markers = MakeMarkers(count, rng);
    {
        Output map((dir / "map.pfb").string());
        map.put("Name\tChr\tPosition\tPFB\n");
        for (const Marker& m : markers)
            map.put(m.name + '\t' + std::to_string(m.chr) + '\t' + std::to_string(m.position) +
                    "\t0.3456789\n");
    }
    WriteSample(dir / "sample_name_order.txt", markers, rng);
    WritePlainSample(dir / "sample_plain_name_order.txt", markers, rng);
    // The reference builder writes the panel in map position order, and exports are mostly
    // sorted by position too.
    std::stable_sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) {
        return a.chr != b.chr ? a.chr < b.chr : a.position < b.position;
    });
    WriteSample(dir / "sample_position_order.txt", markers, rng);
    WritePlainSample(dir / "sample_plain_position_order.txt", markers, rng);
    // The same panel in two spellings: spaces with -1 for a missing call, and tabs with 9 for
    // one, as the reference builder writes it.
    Output spaced((dir / "genotypes.txt").string());
    Output tabbed((dir / "genotypes_tabs.txt").string());
    std::uniform_int_distribution<int> code(0, 199);
    std::string line, tabLine;
    for (const Marker& m : markers) {
        line = m.name;
        tabLine = m.name;
        for (int s = 0; s < arraycnv::kPanelSize; ++s) {
            const int draw = code(rng);
            line += draw == 0 ? " -1" : draw < 60 ? " 0" : draw < 140 ? " 1" : " 2";
            tabLine += draw == 0 ? "\t9" : draw < 60 ? "\t0" : draw < 140 ? "\t1" : "\t2";
        }
        line += '\n';
        tabLine += '\n';
        spaced.put(line);
        tabbed.put(tabLine);
    }

    // Model tables of the full size and p-value tables of the usual shape.
    std::filesystem::create_directories(dir / "configfile");
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto writeNumbers = [&](const std::string& name, int count, int perLine) {
        Output table((dir / "configfile" / name).string());
        char number[32];
        for (int i = 0; i < count; ++i) {
            std::snprintf(number, sizeof number, "%.6g%c", unit(rng),
                          (i + 1) % perLine == 0 ? '\n' : ' ');
            table.put(number);
        }
    };
    writeNumbers("corLD.std.0.05.txt", 1030301, 1);
    writeNumbers("NCP.BAF.mean.adjusted.txt", 99, 1);
    writeNumbers("z.score.all.BAF.all.maf.adjusted.mean.0.var.1.txt", 1001 * 99, 99);
    writeNumbers("p.segment.txt", 1000 * 201, 201);
    writeNumbers("p.Del", 201 * 8, 8);
    writeNumbers("p.Dup", 201 * 8, 8);
}

// Best of five rounds: the least disturbed by other work on the machine.
double Seconds(const std::function<void()>& work) {
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void PlainRead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<char> block(std::size_t{4} << 20);
    unsigned sink = 0;
    for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;)
        sink += static_cast<unsigned char>(block[0]);
    ::close(fd);
    if (sink == 1) std::printf(" ");  // keeps the reads from being optimised away
}

void Report(const char* what, const std::string& path, const std::function<void()>& parse) {
    const double mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    const double plain = Seconds([&] { PlainRead(path); });
    const double parsed = Seconds(parse);
    std::printf("%-32s %8.1f MB   read() %7.0f MB/s   parse %7.0f MB/s (%.3f s)   ratio %.2f\n",
                what, mb, mb / plain, mb / parsed, parsed, plain / parsed);
}

// Loads the whole reference in a fresh process image, as the caller does, and prints its
// peak resident memory.
int LoadReference(const std::string& dir) {
    Intensity store;
    store.InitialIntensity();
    store.readMAPFile(dir + "/map.pfb");
    store.Seg_CNV_Initial(dir + "/configfile");
    const arraycnv::Matrix<float> pDel = store.readFile(dir + "/configfile/p.Del");
    const arraycnv::Matrix<float> pDup = store.readFile(dir + "/configfile/p.Dup");
    const arraycnv::ChromosomeGenotypes panel = store.readTrainingGenotypeFile(dir +
                                                                               "/genotypes.txt");
    const arraycnv::Vector<float> frequency = arraycnv::ComputePopulationBAlleleFrequency(
        panel, store.chrStart);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "peak RSS loading the full reference (%d markers; a genome-wide int matrix "
        "alone: %.0f MB): %.1f MB\n",
        store.chrStart[23], 4.0 * arraycnv::kPanelSize * store.chrStart[23] / 1e6,
        static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6);
    return frequency.dim() == store.chrStart[23] && pDel.num_rows() == 201 && pDup.num_rows() == 201
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load-reference") return LoadReference(argv[2]);
    const int markers = argc > 1 ? std::atoi(argv[1]) : 560000;

    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("arraycnv-readers-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::printf("generating %d markers in %s\n", markers, dir.c_str());
    std::fflush(stdout);
    WriteFiles(dir, markers);

    Intensity store;
    store.InitialIntensity();
    const std::string map = (dir / "map.pfb").string();
    const std::string genotypes = (dir / "genotypes.txt").string();
    // Progress messages of the readers would drown the figures.
    std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
    Report("marker map", map, [&] { store.readMAPFile(map); });
    Report("training genotypes", genotypes, [&] { store.readTrainingGenotypeFile(genotypes); });
    const std::string tabbed = (dir / "genotypes_tabs.txt").string();
    Report("training genotypes (tabs)", tabbed, [&] { store.readTrainingGenotypeFile(tabbed); });
    for (const char* sample : {"sample_position_order.txt", "sample_name_order.txt",
                               "sample_plain_position_order.txt", "sample_plain_name_order.txt"}) {
        const std::string path = (dir / sample).string();
        Report(sample, path, [&] { store.readINTFileAllChr(path); });
    }
    std::fflush(stdout);

    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", argv[0], "--load-reference", dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (quiet != nullptr) std::fclose(quiet);
    std::filesystem::remove_all(dir);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
