#include "simulate/common_cnvs.h"

#include <cstdio>
#include <fstream>

#include "model/rng.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"

namespace arraycnv {
namespace {

// Streams of the common CNVs and of each sample's alleles, far above the samples' own.
constexpr std::uint64_t kCommonCnvStream = std::uint64_t{1} << 43;
constexpr std::uint64_t kCommonAlleleStreams = std::uint64_t{1} << 44;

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
        place.cn = n++ % 2 == 0 ? 1 : 3;
        common.push_back({place, 0.0});
    }
    for (CommonCnv& cnv : common)
        cnv.frequency = kLeastCommonFrequency +
                        (kGreatestCommonFrequency - kLeastCommonFrequency) * rng.uniform();
    return common;
}

std::vector<PlantedCnv> CarriedCommonCnvs(const std::vector<CommonCnv>& common, std::uint64_t seed,
                                          int k) {
    Rng rng = Rng::ForStream(seed, kCommonAlleleStreams + static_cast<std::uint64_t>(k));
    std::vector<PlantedCnv> carried;
    for (const CommonCnv& cnv : common) {
        const int alleles = (rng.uniform() < cnv.frequency) + (rng.uniform() < cnv.frequency);
        if (alleles == 0) continue;
        PlantedCnv place = cnv.place;
        const bool loss = place.cn < 2;
        place.cn = loss ? 2 - alleles : 2 + alleles;
        carried.push_back(place);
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
        const int first = starts[p.chr] + p.first, last = starts[p.chr] + p.last;
        char frequency[32];
        std::snprintf(frequency, sizeof frequency, "%.4f", cnv.frequency);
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
    out.close();
    if (!out) throw WriteFailure("Common CNV table", path);
    return path;
}

}  // namespace arraycnv
