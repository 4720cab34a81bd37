/*
 * Sets up per-chromosome tables numbered from 1, and turns marker counts into genome-wide start
 * indexes.
 */
#include "store/intensity.h"

namespace arraycnv {

int Intensity::InitialIntensity(int count) {
    autosomes = count;
    chrLabel = Vector<std::string>(count + 1, std::string());
    chrNumberOfLabel.clear();
    for (int c = 1; c <= count; ++c) {
        chrLabel[c] = std::to_string(c);
        chrNumberOfLabel[chrLabel[c]] = c;
    }
    // readMAPFile indexes these by chromosome without sizing them, so this must run first.
    markerName.assign(static_cast<std::size_t>(count) + 1, MarkerNames());
    markerPosition.assign(static_cast<std::size_t>(count) + 1, Vector<int>());
    return 0;
}

// Counts {0, 3, 0, 5} give {0, 0, 3, 3, 8}; the extra last entry is the total.
Vector<int> ChromosomeOffsets(const Vector<int>& markerCount) {
    const int last = markerCount.dim();
    Vector<int> start(last + 1, 0);
    for (int k = 2; k <= last; ++k) start[k] = start[k - 1] + markerCount[k - 1];
    return start;
}

}  // namespace arraycnv
