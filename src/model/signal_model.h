#ifndef ARRAYCNV_MODEL_SIGNAL_MODEL_H
#define ARRAYCNV_MODEL_SIGNAL_MODEL_H

#include <array>

namespace arraycnv {

// Highest copy number the model describes.
inline constexpr int kMaxModelCopies = 4;

// How LRR and BAF of a marker depend on its copy number. The defaults are the published
// hidden-Markov parameters of the 550K array; every number can be changed.
struct SignalModel {
    std::array<double, kMaxModelCopies + 1> lrrMean{-3.53, -0.66, 0.0, 0.40, 0.68};
    std::array<double, kMaxModelCopies + 1> lrrSd{1.33, 0.28, 0.16, 0.21, 0.19};
    double bafSdHomozygous = 0.016;  // centres 0 and 1
    double bafSdHalf = 0.035;        // centre 1/2
    double bafSdThird = 0.045;       // centres 1/3 and 2/3
    double bafSdQuarter = 0.042;     // centres 1/4 and 3/4
    double outlierFraction = 0.01;   // markers whose BAF is uniform on [0, 1]

    // Standard deviation of BAF around the centre bAlleles / copies (1 <= copies <= 4).
    double BafSd(int copies, int bAlleles) const;
};

}  // namespace arraycnv

#endif
