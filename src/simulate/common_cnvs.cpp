/*
 * Draws a set of CNVs shared across a simulated cohort, deals their alleles out to samples and
 * tabulates the result. DrawCommonCnvs fixes places, types and population frequencies from the
 * seed; CommonCnvCarriers turns each frequency into a whole number of alleles and assigns them to
 * samples. The table functions then recount carriers from those per-sample lists, matching them to
 * the common list by place, so both must come from the same draw.
 */
#include "simulate/common_cnvs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

#include "model/rng.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"

namespace arraycnv {
namespace {

// Streams of the common CNVs' places and of each CNV's carriers, far above the samples' own
// and apart from the cohort's per-sample streams (waves, X and Y, mosaic events, X losses,
// phase), so that no two draws share their numbers.
constexpr std::uint64_t kCommonCnvStream = std::uint64_t{1} << 48;
constexpr std::uint64_t kCommonAlleleStreams = std::uint64_t{1} << 46;

// Copy number is left out of the match because a carrier of two alleles has 0 or 4 where the
// common CNV has 1 or 3.
bool SamePlace(const PlantedCnv& a, const PlantedCnv& b) {
    return a.chr == b.chr && a.first == b.first && a.last == b.last;
}

}  // namespace

std::vector<CommonCnv> DrawCommonCnvs(const std::vector<int>& starts,
                                      const PlantingSettings& settings, int count,
                                      std::uint64_t seed) {
    Rng rng = Rng::ForStream(seed, kCommonCnvStream);
    PlantingSettings placing = settings;
    placing.cnvs = count;
    std::vector<CommonCnv> common;
    int n = 0;
    for (PlantedCnv& place : PlantCnvs(starts, placing, rng)) {
        // Replaces the copy number from planting: the first place becomes a deletion (1), the
        // second a duplication (3), and so on.
        place.cn = n++ % 2 == 0 ? 1 : 3;
        common.push_back({place, 0.0});
    }
    for (CommonCnv& cnv : common)
        cnv.frequency = kLeastCommonFrequency +
                        (kGreatestCommonFrequency - kLeastCommonFrequency) * rng.uniform();
    return common;
}

int CommonCnvAlleles(double frequency, int samples) {
    // Halves round away from zero: 0.25 in 5 samples is 2.5, giving 3 alleles. A low frequency in
    // a small cohort can give none: 0.01 in 20 samples is 0.4, giving 0.
    return static_cast<int>(std::lround(frequency * 2.0 * samples));
}

std::vector<std::vector<PlantedCnv>> CommonCnvCarriers(const std::vector<CommonCnv>& common,
                                                       std::uint64_t seed, int samples) {
    std::vector<std::vector<PlantedCnv>> carried(static_cast<std::size_t>(samples));
    std::vector<int> alleles(2 * static_cast<std::size_t>(samples));
    std::vector<int> ofSample(static_cast<std::size_t>(samples));
    for (std::size_t c = 0; c < common.size(); ++c) {
        // The stream follows the CNV's index in common, so reordering that list changes who
        // carries what.
        Rng rng = Rng::ForStream(seed, kCommonAlleleStreams + c);
        // The first `count` places of a partial Fisher-Yates shuffle are a uniform draw of that
        // many of the cohort's alleles.
        std::iota(alleles.begin(), alleles.end(), 0);
        // Clamped to between 0 and the number of alleles, which keeps the range passed to
        // rng.below at least 1 in the loop below.
        const std::size_t count = std::min<std::size_t>(
            alleles.size(),
            static_cast<std::size_t>(std::max(0, CommonCnvAlleles(common[c].frequency, samples))));
        std::fill(ofSample.begin(), ofSample.end(), 0);
        for (std::size_t i = 0; i < count; ++i) {
            // Swaps in an allele from those not yet chosen, at i or later, so none is drawn twice.
            std::swap(alleles[i], alleles[i + rng.below(alleles.size() - i)]);
            // Alleles 6 and 7 both map to sample 3, whose count then reaches 2.
            ++ofSample[static_cast<std::size_t>(alleles[i] / 2)];
        }
        for (std::size_t k = 0; k < ofSample.size(); ++k) {
            if (ofSample[k] == 0) continue;
            PlantedCnv place = common[c].place;
            // A deletion gives 1 or 0 copies for one or two alleles, a duplication 3 or 4.
            place.cn = place.cn < 2 ? 2 - ofSample[k] : 2 + ofSample[k];
            carried[k].push_back(place);
        }
    }
    return carried;
}

std::string CommonCnvTable(const std::vector<CommonCnv>& common, const MarkerMap& map,
                           const std::vector<std::vector<PlantedCnv>>& carried) {
    const std::vector<int> starts = ChromosomeStarts(map);
    std::string text =
        "chr\tfirst_marker\tlast_marker\tstart\tend\ttype\tmarkers\tfrequency\tcarriers\talleles\n";
    for (const CommonCnv& cnv : common) {
        const PlantedCnv& p = cnv.place;
        int carriers = 0, alleles = 0;
        for (const std::vector<PlantedCnv>& sample : carried)
            for (const PlantedCnv& c : sample)
                if (SamePlace(c, p)) {
                    ++carriers;
                    alleles += c.cn == 0 || c.cn == 4 ? 2 : 1;
                }
        // Places count markers within their chromosome; adding its start gives the index into the
        // map.
        const int first = starts[p.chr] + p.first, last = starts[p.chr] + p.last;
        char frequency[32];
        // The realised frequency, not the drawn one: 3 alleles in 5 samples print 0.3000. An empty
        // cohort prints zero instead of dividing by zero.
        std::snprintf(frequency, sizeof frequency, "%.4f",
                      carried.empty() ? 0.0 : alleles / (2.0 * carried.size()));
        text += ChromosomeLabel(map, p.chr) + '\t' + map.name[first] + '\t' + map.name[last] +
                '\t' + std::to_string(map.pos[first]) + '\t' + std::to_string(map.pos[last]) +
                '\t' + (p.cn < 2 ? "DEL" : "DUP") + '\t' + std::to_string(p.last - p.first + 1) +
                '\t' + frequency + '\t' + std::to_string(carriers) + '\t' +
                std::to_string(alleles) + '\n';
    }
    return text;
}

std::string WriteCommonCnvFile(const std::string& dir, const std::vector<CommonCnv>& common,
                               const MarkerMap& map,
                               const std::vector<std::vector<PlantedCnv>>& carried) {
    const std::string path = dir + "/common_cnvs.tsv";
    std::ofstream out(path);
    out << CommonCnvTable(common, map, carried);
    // Closing first flushes the buffer, so a late write error also shows in the check below.
    out.close();
    if (!out) throw WriteFailure("Common CNV table", path);
    return path;
}

}  // namespace arraycnv
