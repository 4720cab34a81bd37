/*
 * Lists the chromosomes that hold markers with their last positions, autosomes from the map and
 * then X and Y from the reference beside it, and reduces such a list to its numbers.
 */
#include "convert/map_contigs.h"

#include <algorithm>
#include <iostream>

#include "store/intensity.h"
#include "reference_folder/reference_manifest.h"
#include "reference_folder/sex_chromosome_reference.h"

namespace arraycnv {

std::vector<MapContig> MapContigs(const std::string& mapPath) {
    Intensity store;
    ReadMapByManifest(store, mapPath);
    std::cerr << std::endl;
    std::vector<MapContig> contigs;
    // Chromosomes count from 1. Skipping empty ones also keeps the index markerCount - 1 from
    // becoming -1; taking the last element relies on ascending positions.
    for (int c = 1; c <= store.autosomes; ++c)
        if (store.markerCount[c] > 0)
            contigs.push_back(MapContig{c, store.markerPosition[c][store.markerCount[c] - 1]});
    if (const std::optional<SexChromosomeReference> reference = LoadSexChromosomeReference(
            mapPath)) {
        const SexChromosomeMarkers& markers = reference->markers;
        for (const auto& [letter, chr] :
             {std::pair{'X', kChromosomeX}, std::pair{'Y', kChromosomeY}}) {
            if (!markers.has(letter)) continue;
            // Both letters share one marker list, so the maximum runs over this letter's entries
            // and needs no order among them.
            long long last = 0;
            for (int i = 0; i < markers.size(); ++i)
                if (markers.chr[i] == letter) last = std::max<long long>(last, markers.pos[i]);
            contigs.push_back(MapContig{chr, last});
        }
    }
    return contigs;
}

std::vector<int> ChromosomesOf(const std::vector<MapContig>& contigs) {
    std::vector<int> chromosomes;
    chromosomes.reserve(contigs.size());
    for (const MapContig& contig : contigs) chromosomes.push_back(contig.chr);
    return chromosomes;
}

}  // namespace arraycnv
