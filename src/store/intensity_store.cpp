#include "store/intensity.h"

namespace arraycnv {

int Intensity::InitialIntensity() {
    chrLabel.resize(23, std::string());
    for (int c = 1; c <= 22; ++c) {
        chrLabel[c] = std::to_string(c);
        chrNumberOfLabel[chrLabel[c]] = c;
    }
    return 0;
}

Vector<int> ChromosomeOffsets(const Vector<int>& markerCount) {
    Vector<int> start(24, 0);
    for (int k = 2; k <= 23; ++k) start[k] = start[k - 1] + markerCount[k - 1];
    return start;
}

}  // namespace arraycnv
