// Times duplication calling of one chip-sized synthetic sample: 560,000 markers on 22
// chromosomes, a panel of 300 genotypes with linkage disequilibrium, plausible model tables
// and planted duplications. The sample is called twice: with plain LRR noise, and with a
// genomic wave added (0.3 sd, a period of 370 markers, about 2 Mb on a 550K chip), which
// raises many more segments to the local search, as real samples do. Prints the first scan
// alone, the whole detector, and the calls of each.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "detect/duplication.h"
#include "detect/haplotype.h"
#include "detect/local_search.h"
#include "detect/segment_scan.h"
#include "run_times.h"
#include "store/model_table_shapes.h"
#include "store/genotypes.h"

namespace {

using arraycnv::GenotypeMatrix;
using arraycnv::Matrix;
using arraycnv::Vector;

constexpr int kMarkers = 560000;
constexpr int kFounders = 30;
constexpr int kRepeats = 7;
constexpr double kWaveAmplitude = 0.3;
constexpr double kWavePeriod = 370.0;
// Chromosome lengths in Mb; markers are shared out in proportion.
constexpr int kLengths[22] = {249, 243, 198, 191, 181, 171, 159, 146, 141, 136, 135,
                              134, 115, 107, 102, 90,  81,  78,  59,  63,  48,  51};

// splitmix64: fast, and the same numbers on every platform.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double normal() {
        const double u = std::max(unit(), 1e-300), v = unit();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }
};

struct Chromosome {
    GenotypeMatrix panel;
    Vector<float> popBAF, lrr, baf;
    Vector<float> wavyLrr;  // lrr plus the genomic wave
    std::vector<std::pair<int, int>> planted;
};

// Haplotypes copy founders, switching with probability 0.05 between markers, and flip an
// allele with probability 0.01.
struct Mosaic {
    std::vector<std::uint8_t> founders;  // marker-major, kFounders per marker
    int n;
    void haplotype(Random& rng, std::vector<std::uint8_t>& out) const {
        int f = static_cast<int>(rng.unit() * kFounders);
        for (int i = 0; i < n; ++i) {
            if (rng.unit() < 0.05) f = static_cast<int>(rng.unit() * kFounders);
            const std::uint8_t allele = founders[static_cast<std::size_t>(i) * kFounders + f];
            out[i] = rng.unit() < 0.01 ? 1 - allele : allele;
        }
    }
};

Chromosome MakeChromosome(int n, Random& rng) {
    Mosaic mosaic{std::vector<std::uint8_t>(static_cast<std::size_t>(n) * kFounders), n};
    std::vector<double> mapFrequency(n);
    for (int i = 0; i < n; ++i) {
        const double pick = rng.unit();
        mapFrequency[i] = pick < 0.9 ? 0.05 + 0.9 * rng.unit() : 0.05 * rng.unit();
        for (int f = 0; f < kFounders; ++f)
            mosaic.founders[static_cast<std::size_t>(i) * kFounders + f] = rng.unit() <
                                                                           mapFrequency[i];
    }
    Chromosome c{GenotypeMatrix(n, arraycnv::kPanelSize, 0),
                 Vector<float>(n, 0.0f),
                 Vector<float>(n, 0.0f),
                 Vector<float>(n, 0.0f),
                 Vector<float>(n, 0.0f),
                 {}};
    std::vector<std::uint8_t> h1(n), h2(n);
    for (int s = 0; s < arraycnv::kPanelSize; ++s) {
        mosaic.haplotype(rng, h1);
        mosaic.haplotype(rng, h2);
        for (int i = 0; i < n; ++i) c.panel[i][s] = static_cast<std::uint8_t>(h1[i] + h2[i]);
    }
    for (int i = 0; i < n; ++i) {
        int b = 0;
        for (int s = 0; s < arraycnv::kPanelSize; ++s) b += c.panel[i][s];
        c.popBAF[i] = static_cast<float>(b) / static_cast<float>(2 * arraycnv::kPanelSize);
    }
    // The sample: two fresh haplotypes, normal-score LRR, BAF around its genotype clusters.
    mosaic.haplotype(rng, h1);
    mosaic.haplotype(rng, h2);
    std::vector<int> copies(n, 2);
    for (int start = 500 + static_cast<int>(rng.unit() * 2000); start + 60 < n;
         start += 2500 + static_cast<int>(rng.unit() * 20000)) {
        const int length = 5 + static_cast<int>(rng.unit() * 55);
        c.planted.emplace_back(start, start + length - 1);
        for (int i = start; i < start + length; ++i) copies[i] = 3;
    }
    for (int i = 0; i < n; ++i) {
        int bAlleles = h1[i] + h2[i];
        if (copies[i] == 3) bAlleles += rng.unit() < 0.5 ? h1[i] : h2[i];
        const double centre = static_cast<double>(bAlleles) / copies[i];
        const double sd = (centre == 0.0 || centre == 1.0) ? 0.016 : 0.04;
        c.baf[i] = static_cast<float>(std::clamp(centre + sd * rng.normal(), 0.0, 1.0));
        c.lrr[i] = static_cast<float>(rng.normal() + (copies[i] == 3 ? 2.5 : 0.0));
        c.wavyLrr[i] = static_cast<float>(
            c.lrr[i] + kWaveAmplitude * std::sin(6.283185307179586 * i / kWavePeriod));
    }
    return c;
}

// z-score high near 1/3 and 2/3, low near 1/2; non-centrality highest at middle frequencies.
struct Tables {
    Matrix<float> zScoreTable{arraycnv::kBafRows, arraycnv::kFrequencyColumns, 0.0f};
    Vector<float> ncpBAFMean{arraycnv::kFrequencyColumns, 0.0f};
    Vector<float> corLDStd{arraycnv::kLdTableSize, -2.0f};
};

Tables MakeTables() {
    Tables t;
    const auto bump = [](double b, double centre) {
        const double d = (b - centre) / 0.05;
        return std::exp(-d * d);
    };
    for (int row = 0; row < 1001; ++row) {
        const double b = row / 1000.0;
        for (int col = 0; col < 99; ++col) {
            const double p = (col + 1.5) / 100.0;
            const double z = 2.5 * (bump(b, 1.0 / 3) + bump(b, 2.0 / 3)) - 1.5 * bump(b, 0.5) -
                             0.3 + 0.2 * (p - 0.5);
            t.zScoreTable[row][col] = static_cast<float>(z);
        }
    }
    for (int col = 0; col < 99; ++col) {
        const double p = (col + 1.5) / 100.0;
        t.ncpBAFMean[col] = static_cast<float>(0.3 + 6.0 * p * (1.0 - p));
    }
    // The correlation of neighbouring z-scores follows the haplotypes' r, shrunk.
    for (int a = 0; a < 100; ++a) {
        for (int b = 0; a + b < 100; ++b) {
            for (int c = 0; a + b + c < 100; ++c) {
                const double h0 = (a + 0.5) / 100, h1 = (b + 0.5) / 100, h2 = (c + 0.5) / 100;
                const double h3 = std::max(0.0, 1.0 - h0 - h1 - h2);
                const double p1 = h2 + h3, p2 = h1 + h3;
                const double var = p1 * (1 - p1) * p2 * (1 - p2);
                if (var <= 0) continue;
                const double r = (h0 * h3 - h1 * h2) / std::sqrt(var);
                t.corLDStd[10000 * a + 100 * b + c] = static_cast<float>(0.6 * r * std::fabs(r));
            }
        }
    }
    return t;
}

// Fastest of kRepeats runs: the least disturbed by other work on the machine.
template <typename Step>
double FastestMilliseconds(Step step) {
    return arraycnv::bench::Fastest(arraycnv::bench::RunTimesMs(kRepeats, step));
}

// Calls every chromosome with the LRR that lrrOf picks and prints the figures.
template <typename LrrOf>
void Measure(const char* what, const std::vector<Chromosome>& genome, const Tables& tables,
             LrrOf lrrOf) {
    const auto detect = [&](const Chromosome& c) {
        return arraycnv::DetectDuplicationSingleSubjectWithoutHaplotype(
            lrrOf(c), c.baf, 3, 20, c.panel, c.popBAF, tables.zScoreTable, tables.ncpBAFMean,
            tables.corLDStd, 1.5f, 5.8f);
    };
    int markers = 0, searched = 0, planted = 0, found = 0, calls = 0;
    // FNV-1a over every table cell: equal digests before and after a change of the code show
    // that the calls did not change.
    std::uint64_t digest = 0xcbf29ce484222325ULL;
    for (const Chromosome& c : genome) {
        markers += c.lrr.dim();
        const Matrix<int> scan = arraycnv::DetectSegment(lrrOf(c), 3, 20);
        // Every local search's own result enters the digest too, also those the detector drops.
        arraycnv::LocalDuplicationSearch search(
            c.baf, lrrOf(c),
            {c.panel, c.popBAF, tables.zScoreTable, tables.ncpBAFMean, tables.corLDStd});
        for (int i = 0; i < scan.num_rows(); ++i) {
            if (scan[i][2] > 6000000) continue;
            ++searched;
            const arraycnv::LocalSearchResult r = search.search(scan[i][0], scan[i][1], 3, 20, 1.5);
            for (const int v : {r.first, r.last, r.lrrScore, r.score})
                digest = (digest ^ static_cast<std::uint32_t>(v)) * 0x100000001b3ULL;
        }
        const Matrix<int> dup = detect(c);
        calls += dup.num_rows();
        for (int i = 0; i < dup.num_rows(); ++i)
            for (int j = 0; j < dup.num_cols(); ++j)
                digest = (digest ^ static_cast<std::uint32_t>(dup[i][j])) * 0x100000001b3ULL;
        for (const auto& [first, last] : c.planted) {
            ++planted;
            for (int i = 0; i < dup.num_rows(); ++i) {
                if (dup[i][0] <= last && dup[i][1] >= first && dup[i][3] >= 4000000) {
                    ++found;
                    break;
                }
            }
        }
    }
    const double scanMs = FastestMilliseconds([&] {
        for (const Chromosome& c : genome) arraycnv::DetectSegment(lrrOf(c), 3, 20);
    });
    const double detectMs = FastestMilliseconds([&] {
        for (const Chromosome& c : genome) detect(c);
    });
    std::printf("duplication calling, %s, %d markers on 22 chromosomes, fastest of %d runs\n", what,
                markers, kRepeats);
    std::printf("  first scan alone            %8.1f ms\n", scanMs);
    std::printf("  whole detector              %8.1f ms  (%d local searches)\n", detectMs,
                searched);
    std::printf("  per local search            %8.3f ms\n",
                searched > 0 ? (detectMs - scanMs) / searched : 0.0);
    std::printf("  planted duplications found  %d of %d; %d rows in all, digest %016llx\n", found,
                planted, calls, static_cast<unsigned long long>(digest));
}

}  // namespace

int main() {
    Random rng{20250101};
    int total = 0;
    for (int length : kLengths) total += length;
    std::vector<Chromosome> genome;
    for (int chr = 0; chr < 22; ++chr)
        genome.push_back(MakeChromosome(kMarkers * kLengths[chr] / total, rng));
    const Tables tables = MakeTables();
    Measure("plain noise", genome, tables,
            [](const Chromosome& c) -> const Vector<float>& { return c.lrr; });
    Measure("genomic wave", genome, tables,
            [](const Chromosome& c) -> const Vector<float>& { return c.wavyLrr; });
    return 0;
}
