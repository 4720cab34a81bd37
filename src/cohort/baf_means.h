#ifndef ARRAYCNV_COHORT_BAF_MEANS_H
#define ARRAYCNV_COHORT_BAF_MEANS_H

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace arraycnv {

// One marker of a map as written: name, chromosome label and position text.
struct MapMarker {
    std::string name;
    std::string chr;
    std::string position;
};

// Reads the markers of a map (Name Chr Position, further columns such as a PFB ignored;
// white-space separated; a first line whose Position is not a number is a header). Throws
// InputError naming the file and line when it cannot be opened, a line has fewer than three
// columns or a position that is not a number, a name comes twice, or it holds no marker.
std::vector<MapMarker> ReadMapMarkers(const std::string& path);

// The mean B-allele frequency of each marker of a map over the samples that gave it a value,
// the population B-allele frequency (PFB) of the cohort.
class BafMeans {
public:
    explicit BafMeans(const std::vector<MapMarker>& markers);

    // Adds one sample's BAF text of marker `name`: a name the map lacks and a value that is
    // missing (empty, NA, NaN, "-") or not a number in [0, 1] are passed over.
    void add(std::string_view name, std::string_view baf);

    // Adds every record of a sample file: a header line naming the BAF column ("BAF", or one
    // ending "B Allele Freq") and the name column ("Name" or "SNP Name"), tab-separated.
    // Throws InputError naming the file when it cannot be opened or the header lacks a column.
    void addSampleFile(const std::string& path);

    // Adds every record of a Final Report (its [Data] section: "SNP Name", "Sample ID" and
    // "B Allele Freq" columns, tab- or comma-separated; gzipped or plain) and returns the
    // samples it holds. Throws InputError naming the file (and line) when it cannot be read,
    // lacks a column or has a short row.
    int addFinalReport(const std::string& path);

    // The map again with each marker's mean BAF as its PFB ("NA" where no sample gave one),
    // under the header "Name\tChr\tPosition\tPFB" that the reference builder's --map reads.
    std::string mapText() const;

    // Markers of the map that at least one sample gave a value.
    int markersWithValues() const;

private:
    const std::vector<MapMarker>& markers_;
    std::unordered_map<std::string, int> indexOf_;
    std::vector<double> sum_;
    std::vector<int> count_;
};

}  // namespace arraycnv

#endif
