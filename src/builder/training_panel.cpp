#include "builder/training_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "store/genotypes.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"

namespace arraycnv {

namespace {

// Buffered writer of training genotype lines.
class PanelFile {
public:
    explicit PanelFile(const std::string& path)
        : path_(path), file_(std::fopen(path.c_str(), "w")) {
        if (!file_) throw WriteFailure("Training genotype file", path);
        buffer_.reserve(kFlushSize + 4096);
    }
    ~PanelFile() {
        if (file_) std::fclose(file_);
    }
    PanelFile(const PanelFile&) = delete;
    PanelFile& operator=(const PanelFile&) = delete;

    // One line: name, then kPanelSize codes (0..2; anything else is written missing).
    void add(const std::string& name, const std::uint8_t* codes) {
        buffer_ += name;
        for (int s = 0; s < kPanelSize; ++s) {
            buffer_ += '\t';
            buffer_ += IsCalled(codes[s]) ? static_cast<char>('0' + codes[s]) : kMissingCodeText;
        }
        buffer_ += '\n';
        if (buffer_.size() >= kFlushSize) flush();
    }

    void close() {
        flush();
        const int status = std::fclose(file_);
        file_ = nullptr;
        if (status != 0) fail();
    }

private:
    static constexpr std::size_t kFlushSize = 1 << 22;

    void flush() {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) fail();
        buffer_.clear();
    }
    [[noreturn]] void fail() const { throw WriteFailure("Training genotype file", path_); }

    std::string path_;
    std::FILE* file_;
    std::string buffer_;
};

// The first `count` entries of a seeded random permutation of 0..n-1.
std::vector<int> SeededChoice(int n, int count, std::uint64_t seed) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    Rng rng(seed);
    for (int i = 0; i < count && i < n - 1; ++i) {
        const int j = i + static_cast<int>(rng.below(static_cast<std::uint64_t>(n - i)));
        std::swap(order[i], order[j]);
    }
    order.resize(std::min(count, n));
    return order;
}

}  // namespace

void WriteSimulatedPanel(const std::string& path, const HaplotypeMosaic& mosaic, std::uint64_t seed,
                         ProgressBar& progress) {
    const MarkerMap& map = mosaic.map();
    const std::vector<int>& starts = mosaic.starts();
    PanelFile file(path);
    std::vector<std::uint8_t> haplotypes;  // 2 kPanelSize haplotypes x n markers
    std::vector<std::uint8_t> one;
    std::vector<std::uint8_t> codes(kPanelSize);
    for (int c = 1; c <= AutosomesOf(starts); ++c) {
        const int n = starts[c + 1] - starts[c];
        Rng rng = Rng::ForStream(seed, static_cast<std::uint64_t>(c));
        haplotypes.resize(static_cast<std::size_t>(2 * kPanelSize) * n);
        for (int h = 0; h < 2 * kPanelSize; ++h) {
            mosaic.DrawHaplotypeInto(rng, c, one);
            std::copy(one.begin(), one.end(),
                      haplotypes.begin() + static_cast<std::ptrdiff_t>(h) * n);
        }
        for (int i = 0; i < n; ++i) {
            const int g = starts[c] + i;
            const bool probe = IsCopyNumberProbe(map.name[g]);
            for (int s = 0; s < kPanelSize; ++s) {
                codes[s] = probe ? kMissingGenotype
                                 : static_cast<std::uint8_t>(
                                       haplotypes[static_cast<std::size_t>(2 * s) * n + i] +
                                       haplotypes[static_cast<std::size_t>(2 * s + 1) * n + i]);
            }
            file.add(map.name[g], codes.data());
        }
        progress.advance(n);
    }
    file.close();
}

namespace {

// The cohort members of the training panel (in .fam order) and those lending their genotypes
// to null samples.
struct CohortChoice {
    std::vector<int> panel;
    std::vector<int> sources;
};

// One seeded order of the cohort: its first kPanelSize members form the panel, the rest are
// the first choices for null samples (at most nullSamples of them, the panel's when there is
// no rest). Sets summary's sample counts. Throws InputError when the cohort is too small to
// give markers a population frequency.
CohortChoice ChooseCohortSamples(const PlinkSet& cohort, std::uint64_t seed, int nullSamples,
                                 CohortPanel& summary) {
    summary.cohortSamples = cohort.samples();
    if (cohort.samples() <= kPanelSize / 2)
        throw InputError("The PLINK cohort has " + std::to_string(cohort.samples()) +
                         " samples; the training panel needs at least " +
                         std::to_string(kPanelSize / 2 + 1) +
                         " so that markers get a population frequency");
    const std::vector<int> order = SeededChoice(cohort.samples(), cohort.samples(), seed);
    summary.panelSamples = std::min(kPanelSize, cohort.samples());
    CohortChoice choice;
    choice.panel.assign(order.begin(), order.begin() + summary.panelSamples);
    std::sort(choice.panel.begin(), choice.panel.end());
    choice.sources.assign(order.begin() + summary.panelSamples, order.end());
    if (choice.sources.empty()) choice.sources = choice.panel;
    if (static_cast<int>(choice.sources.size()) > nullSamples)
        choice.sources.resize(std::max(nullSamples, 1));
    summary.nullSources = static_cast<int>(choice.sources.size());
    return choice;
}

// Whether the .bim's second allele is B at a marker of map frequency pfb: the allele whose
// panel frequency is nearer pfb, the second where the map has none (or no panel member is
// called). Where the map has none, frequency becomes B's panel frequency, when any is called.
bool SecondAlleleIsB(const std::vector<PlinkCall>& calls, const std::vector<int>& panel, double pfb,
                     double& frequency) {
    long long second = 0, called = 0;
    for (int s : panel) {
        const int count = AlleleCount(calls[s], true);
        if (count < 0) continue;
        second += count;
        called += 2;
    }
    bool countSecond = true;
    if (called > 0 && HasFrequency(pfb)) {
        const double f = static_cast<double>(second) / static_cast<double>(called);
        countSecond = std::fabs(f - pfb) <= std::fabs(1.0 - f - pfb);
    }
    if (!HasFrequency(pfb) && called > 0) {
        const double f = static_cast<double>(second) / static_cast<double>(called);
        frequency = countSecond ? f : 1.0 - f;
    }
    return countSecond;
}

// The B-allele counts of the panel (into codes) and of the null sources (into nullRow, left
// as they are where missing) at one marker.
void CodeMarker(const std::vector<PlinkCall>& calls, const CohortChoice& choice, bool countSecond,
                std::vector<std::uint8_t>& codes, std::uint8_t* nullRow) {
    for (std::size_t s = 0; s < choice.panel.size(); ++s) {
        const int count = AlleleCount(calls[choice.panel[s]], countSecond);
        codes[s] = count < 0 ? kMissingGenotype : static_cast<std::uint8_t>(count);
    }
    for (std::size_t j = 0; j < choice.sources.size(); ++j) {
        const int count = AlleleCount(calls[choice.sources[j]], countSecond);
        if (count >= 0) nullRow[j] = static_cast<std::uint8_t>(count);
    }
}

}  // namespace

CohortPanel WriteCohortPanel(const std::string& path, const MarkerMap& map, PlinkSet& cohort,
                             std::uint64_t seed, int nullSamples, ProgressBar& progress,
                             std::unique_ptr<NullGenotypes>* nullGenotypes) {
    CohortPanel summary;
    const CohortChoice choice = ChooseCohortSamples(cohort, seed, nullSamples, summary);
    const int k = summary.nullSources;

    std::vector<std::uint8_t> nullCodes(static_cast<std::size_t>(map.size()) * k, kMissingGenotype);
    std::vector<double> frequency(map.size(), 0.0);
    PanelFile file(path);
    std::vector<PlinkCall> calls;
    std::vector<std::uint8_t> codes(kPanelSize);
    for (int g = 0; g < map.size(); ++g) {
        std::fill(codes.begin(), codes.end(), kMissingGenotype);
        const bool probe = IsCopyNumberProbe(map.name[g]);
        const int v = probe ? -1 : cohort.findVariant(map.name[g]);
        if (!probe) ++summary.mapSnps;
        if (HasFrequency(map.pfb[g])) frequency[g] = map.pfb[g];
        if (v >= 0) {
            ++summary.matchedSnps;
            cohort.readVariant(v, calls);
            const bool countSecond = SecondAlleleIsB(calls, choice.panel, map.pfb[g], frequency[g]);
            if (countSecond) ++summary.secondAlleleB;
            CodeMarker(calls, choice, countSecond, codes,
                       nullCodes.data() + static_cast<std::size_t>(g) * k);
        }
        if (probe) frequency[g] = 0.0;
        file.add(map.name[g], codes.data());
        progress.advance();
    }
    file.close();
    // A cohort that shares no SNP name with the map (another array, or a synthesised map)
    // would leave every marker without a population frequency.
    if (summary.mapSnps > 0 && summary.matchedSnps == 0)
        throw InputError("None of the marker map's " + std::to_string(summary.mapSnps) +
                         " SNPs is in the PLINK cohort (markers are matched by the .bim's "
                         "second column); use --map with the cohort's marker map");
    if (nullGenotypes)
        *nullGenotypes = std::make_unique<NullGenotypes>(std::move(nullCodes), k,
                                                         std::move(frequency));
    return summary;
}

}  // namespace arraycnv
