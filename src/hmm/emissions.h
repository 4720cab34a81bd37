#ifndef ARRAYCNV_HMM_EMISSIONS_H
#define ARRAYCNV_HMM_EMISSIONS_H

#include <array>
#include <cstdint>
#include <vector>

#include "hmm/copy_states.h"
#include "hmm/frequency_classes.h"
#include "hmm/hmm_markers.h"
#include "hmm/noise_model.h"
#include "hmm/sample_noise.h"

namespace arraycnv {

// Log emission of every state at each marker of one range, marker-major.
using StateValues = std::array<double, kStates>;

// BAF cluster centres (0, 1/4, 1/3, 1/2, 2/3, 3/4, 1).
inline constexpr int kBafClusters = 7;

// The log emissions of one sample: the noise's constants worked out once, and the BAF terms of
// values at the ends of the BAF range (0 or below, 1 or above), which depend only on the
// marker's frequency, kept per frequency class as they are first needed.
class SampleEmissions {
public:
    SampleEmissions(const HmmMarkers& markers, const FrequencyClasses& classes,
                    const SampleNoise& noise);

    // Writes the log emissions (LRR term plus BAF term) of markers [begin, end) of lrr and baf
    // (genome-wide, raw as read) to out[0 .. end - begin).
    void write(const float* lrr, const float* baf, int begin, int end, StateValues* out);

private:
    // BAF terms of one, two, three and four copies (LOH shares one copy's).
    using BafTerms = std::array<double, 4>;

    void clusterDensities(float b, int place, double* density) const;
    static BafTerms Terms(double p, int place, const double* density);
    const BafTerms& endTerms(int frequencyClass, int place);

    const HmmMarkers& markers_;
    const FrequencyClasses& classes_;
    double lrrMedian_;
    double lrrScale_[5];
    ShapeDensity lrrDensity_;
    double bafShift_;
    double sd_[kBafClusters];
    double normaliser_[kBafClusters];  // sd x sqrt(2 pi)
    double endMass_[2][kBafClusters];  // at or below 0; at or above 1
    double noCopyTerm_[3];             // by place: inside, low end, high end
    std::vector<BafTerms> endTerms_[2];
    std::vector<std::uint8_t> endKnown_[2];
};

}  // namespace arraycnv

#endif
