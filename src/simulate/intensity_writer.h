#ifndef ARRAYCNV_SIMULATE_INTENSITY_WRITER_H
#define ARRAYCNV_SIMULATE_INTENSITY_WRITER_H

#include <string>
#include <vector>

#include "model/marker_map.h"

namespace arraycnv {

// A sample's X and Y markers: names and values, parallel.
struct SexChromosomeSignals {
    const std::vector<std::string>& names;
    const std::vector<float>& baf;
    const std::vector<float>& lrr;
};

// Writes a sample intensity file: a header line "Name\t<id>.B Allele Freq\t<id>.Log R Ratio",
// then one tab-separated line per map marker, in map order, and after them one per X and Y
// marker when sexChromosomes is given. Values are written with the
// fewest digits that read back to the same float; NaN as "NaN". Throws InputError naming the
// file when it cannot be written.
void WriteIntensityFile(const std::string& path, const std::string& id, const MarkerMap& map,
                        const std::vector<float>& baf, const std::vector<float>& lrr,
                        const SexChromosomeSignals* sexChromosomes = nullptr);

// The value the caller reads from the text WriteIntensityFile writes for value (it parses
// the decimal in double precision, then rounds to single): value itself but for the rare
// text that lies on a midpoint between two floats. NaN stays NaN.
float SignalAsRead(float value);

}  // namespace arraycnv

#endif
