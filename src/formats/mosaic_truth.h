#ifndef ARRAYCNV_STORE_MOSAIC_TRUTH_H
#define ARRAYCNV_STORE_MOSAIC_TRUTH_H

#include <string>
#include <vector>

namespace arraycnv {

// One planted mosaic event of a simulated or spiked sample: chromosome label, first and last
// marker position (bp), marker numbers from 1 within the chromosome, the change ("loss",
// "gain" or "cnloh") and the share of cells that carry it.
struct MosaicTruthRow {
    std::string sample;
    std::string chr;
    int start = 0;
    int end = 0;
    int firstMarker = 0;
    int lastMarker = 0;
    std::string type;
    double fraction = 0.0;
};

// Header line of a mosaic truth file, without its line end.
extern const char* const kMosaicTruthHeader;

// Writes the header, then one tab-separated line per row in its columns (fraction with 4
// decimals). Throws InputError naming the file when it cannot be written.
void WriteMosaicTruth(const std::string& path, const std::vector<MosaicTruthRow>& rows);

// Reads a mosaic truth file: the header kMosaicTruthHeader, then lines of its 8 columns.
// Throws InputError naming file and line on a missing or other header, a wrong field count,
// a bad number, a type other than loss, gain or cnloh, start after end, or a fraction outside
// (0, 1].
std::vector<MosaicTruthRow> ReadMosaicTruth(const std::string& path);

}  // namespace arraycnv

#endif
