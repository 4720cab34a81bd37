#ifndef ARRAYCNV_HMM_SAMPLE_NOISE_H
#define ARRAYCNV_HMM_SAMPLE_NOISE_H

#include <vector>

#include "hmm/hmm_markers.h"

namespace arraycnv {

// One sample's noise, measured on the markers of the called chromosomes.
struct SampleNoise {
    long finiteMarkers = 0;   // markers with LRR
    double lrrMedian = 0.0;   // lower median of the LRR
    double robustSd = 0.0;    // 1.4826 x lower median |LRR - median|
    bool callable = false;    // robustSd passes the quality gate (and is above 0)
    int shape = 0;            // noise shape index (noise_model.h)
    double lrrScale[5] = {};  // LRR scale of copy numbers 0..4
    double bafShift = 0.0;    // heterozygous BAF centre minus 0.5
    double bafSpread = 1.0;   // heterozygous BAF spread relative to the model's
};

// The chromosomes a sample is called on: every autosome when chrid is 0, else only chrid (a
// number past the last autosome: none, as the detectors have it).
bool IsCalledChromosome(int chr, int chrid);

// Measures lrr and baf (genome-wide, store order) on the called chromosomes.
SampleNoise MeasureSampleNoise(const HmmMarkers& markers, const float* lrr, const float* baf,
                               int chrid);

// The noise shape whose difference density best explains the neighbour differences d (first
// shape on ties); the Gaussian when d is empty or has no spread.
int FitNoiseShape(const std::vector<double>& differences);

// The values' robust sd around centre: kMadToSd times the lower median of |v - centre|, each
// taken in double.
double RobustSd(const std::vector<float>& values, double centre);

}  // namespace arraycnv

#endif
