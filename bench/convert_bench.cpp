// Throughput of arraycnv-convert's two splits on generated inputs: a Final Report in sample
// blocks and the same report interleaved marker by marker (every line switches sample, so the
// per-sample buffers are flushed in turn), and a bgzipped VCF with FORMAT/GT:BAF:LRR. Prints
// input size, wall time, MB/s, marker lines per second and the peak memory of the process.
//
// Usage: convert_bench [samples] [markers]   (default 50 x 100000; files go to a temporary
// folder that is removed at the end)

#include <htslib/bgzf.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "convert/final_report.h"
#include "convert/vcf_input.h"

namespace {

namespace fs = std::filesystem;
using arraycnv::SplitOutputs;
using arraycnv::SplitSummary;

// One generated marker line's values: BAF on the genotype's band, LRR around 0.
struct Signal {
    // Index 0, 1 or 2, which is also the count of B alleles. Both writers use it to index their
    // kGenotype arrays, so it must stay in that range.
    int genotype;
    double baf;
    double lrr;
};

// Draws values in call order from a fixed seed, so repeated runs with the same build and sizes get
// the same input. Both report layouts start from seed 1 and so hold the same sequence of values,
// but a given value falls on a different sample and marker in each.
class SignalSource {
public:
    explicit SignalSource(unsigned seed) : rng_(seed) {}
    Signal next() {
        const int genotype = static_cast<int>(rng_() % 3);
        const double baf = genotype * 0.5 + noise_(rng_) * 0.03;
        // The clamp keeps BAF within 0 to 1: genotype 2 with a noise draw of 1 gives 1.03, which
        // becomes 1. LRR takes a fresh draw, so it is independent of the BAF noise.
        return Signal{genotype, baf < 0 ? 0 : baf > 1 ? 1 : baf, noise_(rng_) * 0.2};
    }

private:
    std::mt19937_64 rng_;
    std::normal_distribution<double> noise_{0.0, 1.0};
};

// The offset gives every name seven digits up to marker 8,999,999, so line length does not vary
// with the marker index; marker 0 is rs1000000.
std::string MarkerName(int m) { return "rs" + std::to_string(1000000 + m); }

void WriteReport(const fs::path& path, int samples, int markers, bool interleaved) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fprintf(out,
                 "[Header]\nGSGT Version\t2.0.4\nNum SNPs\t%d\nNum Samples\t%d\n[Data]\n"
                 "SNP Name\tSample ID\tGType\tB Allele Freq\tLog R Ratio\n",
                 markers, samples);
    SignalSource signal(1);
    static const char* kGenotype[] = {"AA", "AB", "BB"};
    // Each call advances the shared signal source, so the loop order below decides which line gets
    // which values.
    const auto line = [&](int s, int m) {
        const Signal v = signal.next();
        std::fprintf(out, "%s\tS%04d\t%s\t%.4f\t%.4f\n", MarkerName(m).c_str(), s,
                     kGenotype[v.genotype], v.baf, v.lrr);
    };
    if (interleaved) {
        for (int m = 0; m < markers; ++m)
            for (int s = 0; s < samples; ++s) line(s, m);
    } else {
        for (int s = 0; s < samples; ++s)
            for (int m = 0; m < markers; ++m) line(s, m);
    }
    std::fclose(out);
}

// bgzf_write returns a negative number on error, so the size is cast to signed for the comparison.
// An empty text passes as a write of zero bytes.
void Put(BGZF* out, const std::string& text) {
    if (bgzf_write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::fprintf(stderr, "convert_bench: cannot write the VCF\n");
        std::exit(1);
    }
}

void WriteVcf(const fs::path& path, int samples, int markers) {
    BGZF* out = bgzf_open(path.c_str(), "w");
    if (out == nullptr) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::string text =
        "##fileformat=VCFv4.2\n##contig=<ID=1>\n"
        "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
        "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">\n"
        "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">\n"
        "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT";
    for (int s = 0; s < samples; ++s) text += "\tS" + std::to_string(s);
    text += '\n';
    SignalSource signal(2);
    static const char* kGenotype[] = {"0/0", "0/1", "1/1"};
    char field[64];
    for (int m = 0; m < markers; ++m) {
        // Positions rise by 10 from 1000 on a single contig, so the records come out sorted.
        text += "1\t" + std::to_string(1000 + 10 * m) + '\t' + MarkerName(m) +
                "\tA\tG\t.\t.\t.\tGT:BAF:LRR";
        for (int s = 0; s < samples; ++s) {
            const Signal v = signal.next();
            std::snprintf(field, sizeof field, "\t%s:%.4f:%.4f", kGenotype[v.genotype], v.baf,
                          v.lrr);
            text += field;
        }
        text += '\n';
        // Tested only after a whole marker line, so the buffer can pass 1 MiB by up to one line.
        // The header goes out with the first batch.
        if (text.size() > (std::size_t{1} << 20)) {
            Put(out, text);
            text.clear();
        }
    }
    Put(out, text);
    // Closing flushes the last compressed block, so a write error may surface only here.
    if (bgzf_close(out) != 0) std::exit(1);
}

// Linux reports ru_maxrss in KiB, hence the division. It is a high-water mark for the whole
// process: later rows include the peaks of earlier splits and of generating the inputs.
double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Measure(const char* what, const fs::path& input, const fs::path& folder,
             const std::function<SplitSummary(const SplitOutputs&)>& split) {
    // Clears the previous split's output before the clock starts, so the folder does not exist
    // when split is called.
    fs::remove_all(folder);
    const SplitOutputs outputs{folder.string(), (folder / "list.txt").string(),
                               (folder / "map.pfb").string()};
    const auto start = std::chrono::steady_clock::now();
    const SplitSummary summary = split(outputs);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Size on disk, so for the bgzipped VCF the MB/s figure counts compressed bytes and does not
    // compare directly with the text reports.
    const double mb = static_cast<double>(fs::file_size(input)) / 1e6;
    std::printf("%-22s %8.1f MB  %6.2f s  %7.1f MB/s  %6.2f M lines/s  peak %.0f MiB\n", what, mb,
                seconds, mb / seconds, static_cast<double>(summary.records) / seconds / 1e6,
                PeakMemoryMiB());
}

}  // namespace

int main(int argc, char** argv) {
    const int samples = argc > 1 ? std::atoi(argv[1]) : 50;
    const int markers = argc > 2 ? std::atoi(argv[2]) : 100000;
    // atoi gives 0 for text that is not a number, so such arguments end here too.
    if (samples <= 0 || markers <= 0) {
        std::fprintf(stderr, "Usage: convert_bench [samples] [markers]\n");
        return 2;
    }
    // The process id keeps simultaneous runs out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("convert_bench." + std::to_string(getpid()));
    fs::create_directories(dir);
    std::printf("%d samples x %d markers\n", samples, markers);

    const fs::path blocks = dir / "blocks.txt", interleaved = dir / "interleaved.txt";
    const fs::path vcf = dir / "cohort.vcf.gz";
    // All inputs are written before the first measurement and lie beside the "out" folder, which
    // Measure deletes each time.
    WriteReport(blocks, samples, markers, false);
    WriteReport(interleaved, samples, markers, true);
    WriteVcf(vcf, samples, markers);

    Measure("report, sample blocks", blocks, dir / "out", [&](const SplitOutputs& o) {
        return arraycnv::SplitFinalReport(blocks.string(), o, false);
    });
    Measure("report, interleaved", interleaved, dir / "out", [&](const SplitOutputs& o) {
        return arraycnv::SplitFinalReport(interleaved.string(), o, false);
    });
    Measure("vcf.gz", vcf, dir / "out",
            [&](const SplitOutputs& o) { return arraycnv::SplitVcf(vcf.string(), o, false); });
    fs::remove_all(dir);
    return 0;
}
