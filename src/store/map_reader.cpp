#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text_io/input_error.h"
#include "store/intensity.h"
#include "text_io/number_text.h"
#include "reference_folder/reference_manifest.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

struct MapRecord {
    int position;
    int order;  // place in the file among the kept records
    std::string name;
};

}  // namespace

int Intensity::readMAPFile(const std::string& path, ReferenceReads* reads, MarkerNamingRule names) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("MAP file " + path + " could not be opened",
                         InputError::Placement::InPlace);
    StartRecording(lines, reads);

    std::unordered_map<std::string_view, int> chromosomeOfLabel;
    for (const auto& [label, chr] : chrNumberOfLabel) chromosomeOfLabel.emplace(label, chr);

    std::vector<std::vector<MapRecord>> records(static_cast<std::size_t>(autosomes) + 1);
    int kept = 0;
    TokenScanner tokens(lines);
    // A token is valid only until the scanner moves to another line, which may refill (and so
    // move) the scanner's block; a record spans lines now and then, so its first three tokens
    // are copied (short names stay within the strings' own storage) and only the last is a view.
    std::string copied[3];
    std::string_view field[4];
    for (;;) {
        int got = 0;
        std::string_view token;
        while (got < 4 && tokens.next(token)) {
            if (got < 3) {
                copied[got].assign(token);
                field[got] = copied[got];
            } else {
                field[got] = token;
            }
            ++got;
        }
        if (got < 4) break;
        // A record whose frequency is no number (a header line, NA) is skipped as a whole.
        if (!KeepsMarkerName(names, field[0]) || !StartsWithDecimal(field[3])) continue;
        auto label = chromosomeOfLabel.find(field[1]);
        if (label == chromosomeOfLabel.end() || label->second < 1 || label->second > autosomes)
            continue;
        records[label->second].push_back(
            MapRecord{LeadingDigitsInt(field[2]), kept++, std::string(field[0])});
    }
    FinishRecording(lines, path, reads);
    if (kept == 0)
        throw InputError("MAP file " + path + " holds no marker of chromosomes 1-" +
                         std::to_string(autosomes) +
                         (names == MarkerNamingRule::Classic ? " named cn* or rs*" : ""));

    // Detectors take marker index order for the order along the chromosome, and maps are
    // often sorted by name: order by position, ties in file order. Each key holds both (the
    // position with its sign bit flipped, so that unsigned order is signed order, above the
    // record's place in the file), which makes a plain sort of the keys stable.
    std::vector<int> orderAt(static_cast<std::size_t>(kept));  // file order, by genome-wide index
    std::vector<std::uint64_t> keys;
    markerCount = Vector<int>(autosomes + 1, 0);
    std::size_t nameBytes = 0;
    for (int c = 1; c <= autosomes; ++c)
        for (const MapRecord& record : records[c]) nameBytes += record.name.size();
    auto nameList = std::make_shared<MarkerNameList>();
    nameList->reserve(static_cast<std::size_t>(kept), nameBytes);
    std::size_t g = 0;
    for (int c = 1; c <= autosomes; ++c) {
        std::vector<MapRecord>& chromosome = records[c];
        const int count = static_cast<int>(chromosome.size());
        keys.resize(chromosome.size());
        for (int i = 0; i < count; ++i)
            keys[i] =
                std::uint64_t{static_cast<std::uint32_t>(chromosome[i].position) ^ 0x80000000u}
                    << 32 |
                static_cast<std::uint32_t>(i);
        std::sort(keys.begin(), keys.end());
        markerCount[c] = count;
        markerPosition[c].resize(count);
        for (int i = 0; i < count; ++i, ++g) {
            MapRecord& record = chromosome[keys[i] & 0xFFFFFFFFu];
            nameList->add(record.name);
            markerPosition[c][i] = record.position;
            orderAt[g] = record.order;
        }
        chromosome = {};
    }
    chrStart = ChromosomeOffsets(markerCount);
    for (int c = 1; c <= autosomes; ++c)
        markerName[c] = nameList->names(chrStart[c], markerCount[c]);
    referenceStorage = std::move(nameList);

    // Visited in marker order, the names are read in sequence; a name listed twice keeps the
    // place of its last record in the file.
    markerPlace.clear();
    markerPlace.reserve(static_cast<std::size_t>(kept));
    g = 0;
    for (int c = 1; c <= autosomes; ++c)
        for (int i = 0; i < markerCount[c]; ++i, ++g) {
            const auto [place, added] = markerPlace.try_emplace(markerName[c][i],
                                                                MarkerPlace{c, i});
            const MarkerPlace earlier = *place;
            if (!added && orderAt[static_cast<std::size_t>(chrStart[earlier.chr] + earlier.index)] <
                              orderAt[g])
                *place = MarkerPlace{c, i};
        }

    for (int c = 1; c <= autosomes; ++c)
        if (markerCount[c] != 0)
            std::cerr << std::endl << "Chromosome " << c << '\t' << markerCount[c] << " SNPs\t ";
    return 0;
}

MapReading ReadMapByManifest(Intensity& store, const std::string& mapPath) {
    const MapReading reading = MapReadingOf(mapPath);
    store.InitialIntensity(reading.autosomes);
    store.readMAPFile(mapPath, nullptr, reading.names);
    return reading;
}

}  // namespace arraycnv
