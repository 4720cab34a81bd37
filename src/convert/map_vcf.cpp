#include "convert/map_vcf.h"

#include <algorithm>
#include <optional>

#include "convert/contig_lengths.h"
#include "convert/map_contigs.h"
#include "reference_folder/reference_manifest.h"
#include "store/chromosome_number.h"

namespace arraycnv {

void WriteCallsVcfOfMap(const std::vector<ResultRow>& rows, const std::string& mapPath,
                        const std::string& chrPrefix, const std::string& output,
                        CohortVcfSettings settings, const std::string& assembly) {
    const std::optional<ReferenceManifest> manifest = ReadReferenceManifest(FolderOf(mapPath));
    const std::vector<PositionRange> ranges = PseudoautosomalRangesOf(manifest);
    const std::vector<MapContig> mapContigs = MapContigs(mapPath);
    const std::vector<int> contigs = ChromosomesOf(mapContigs);
    std::vector<long long> lastPositions;
    for (const MapContig& contig : mapContigs) lastPositions.push_back(contig.lastPosition);
    // A results file of another map can hold calls past the map's last marker: a contig
    // reaches at least to every call's end, or its index refuses the call.
    for (const ResultRow& row : rows) {
        const auto at = std::find(contigs.begin(), contigs.end(), row.chr);
        if (at != contigs.end()) {
            long long& last = lastPositions[static_cast<std::size_t>(at - contigs.begin())];
            last = std::max<long long>(last, row.endPosition);
        }
    }
    if (settings.mosaic != nullptr)
        for (const MosaicTableRow& row : settings.mosaic->rows) {
            const auto at = std::find(contigs.begin(), contigs.end(),
                                      ChromosomeNumberOfLabel(row.event.chr));
            if (at != contigs.end()) {
                long long& last = lastPositions[static_cast<std::size_t>(at - contigs.begin())];
                last = std::max<long long>(last, row.event.end);
            }
        }
    // Chromosome lengths where the folder's genome FASTA gives them, else the last positions.
    std::optional<std::vector<long long>> lengths = GenomeContigLengths(manifest, contigs,
                                                                        lastPositions);
    const VcfGenomeLines genome{lengths ? std::move(*lengths) : lastPositions, !lengths, assembly};
    settings.pseudoautosomal = &ranges;
    WriteCallsVcf(rows, contigs, chrPrefix, output, settings, genome);
}

}  // namespace arraycnv
