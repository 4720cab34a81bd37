#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/input_error.h"
#include "store/intensity.h"
#include "store/number_text.h"
#include "store/text_scanner.h"

namespace arraycnv {
namespace {

struct MapRecord {
    int position;
    int order;  // place in the file among the kept records
    std::string name;
};

bool HasMarkerPrefix(std::string_view name) {
    return name.starts_with("cn") || name.starts_with("rs");
}

}  // namespace

int Intensity::readMAPFile(const std::string& path) {
    LineScanner lines;
    if (!lines.open(path)) throw InputError("MAP file " + path + " could not be opened");

    std::unordered_map<std::string_view, int> chromosomeOfLabel;
    for (const auto& [label, chr] : chrNumberOfLabel) chromosomeOfLabel.emplace(label, chr);

    std::array<std::vector<MapRecord>, 23> records;
    int kept = 0;
    TokenScanner tokens(lines);
    std::string_view field[4];
    for (;;) {
        int got = 0;
        while (got < 4 && tokens.next(field[got])) ++got;
        if (got < 4) break;
        // A record whose frequency is no number (a header line, NA) is skipped as a whole.
        if (!HasMarkerPrefix(field[0]) || !StartsWithDecimal(field[3])) continue;
        auto label = chromosomeOfLabel.find(field[1]);
        if (label == chromosomeOfLabel.end() || label->second < 1 || label->second > 22) continue;
        records[label->second].push_back(
            MapRecord{LeadingDigitsInt(field[2]), kept++, std::string(field[0])});
    }
    if (kept == 0)
        throw InputError("MAP file " + path + " holds no marker of chromosomes 1-22 named cn* or rs*");

    // Detectors take marker index order for the order along the chromosome, and maps are
    // often sorted by name: order by position, ties in file order.
    std::vector<MarkerPlace> placeOfRecord(static_cast<std::size_t>(kept));
    markerCount = Vector<int>(23, 0);
    for (int c = 1; c <= 22; ++c) {
        std::vector<MapRecord>& chromosome = records[c];
        std::stable_sort(chromosome.begin(), chromosome.end(),
                         [](const MapRecord& a, const MapRecord& b) { return a.position < b.position; });
        const int count = static_cast<int>(chromosome.size());
        markerCount[c] = count;
        markerName[c].resize(count);
        markerPosition[c].resize(count);
        for (int i = 0; i < count; ++i) {
            markerName[c][i] = std::move(chromosome[i].name);
            markerPosition[c][i] = chromosome[i].position;
            placeOfRecord[chromosome[i].order] = MarkerPlace{c, i};
        }
        chromosome = {};
    }

    // Visiting the records in file order leaves a name listed twice at its last occurrence.
    markerPlace.clear();
    markerPlace.reserve(static_cast<std::size_t>(kept));
    for (const MarkerPlace& place : placeOfRecord)
        markerPlace.insert_or_assign(markerName[place.chr][place.index], place);

    for (int c = 1; c <= 22; ++c)
        if (markerCount[c] != 0)
            std::cerr << std::endl << "Chromosome " << c << '\t' << markerCount[c] << " SNPs\t ";
    chrStart = ChromosomeOffsets(markerCount);
    return 0;
}

}  // namespace arraycnv
