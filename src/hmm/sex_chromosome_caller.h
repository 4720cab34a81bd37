#ifndef ARRAYCNV_HMM_SEX_CHROMOSOME_CALLER_H
#define ARRAYCNV_HMM_SEX_CHROMOSOME_CALLER_H

#include <memory>
#include <vector>

#include "containers/vector.h"
#include "hmm/frequency_classes.h"
#include "hmm/hmm_calibration.h"
#include "hmm/hmm_markers.h"
#include "hmm/sample_noise.h"
#include "hmm/viterbi.h"
#include "store/extra_markers.h"
#include "store/marker_names.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

struct PathFit;

// A call on X or Y: markers first..last (0-based within the chromosome's markers, in the map's
// order), the copy number it is called at (3: three or more), its log-likelihood ratio
// against the sample's normal copy number there, and the expected number of null calls of its
// direction per scan of the sample's X and Y at least as strong.
struct SexChromosomeCall {
    int chr = 0;  // kChromosomeX or kChromosomeY
    int first = 0;
    int last = 0;
    int copies = 0;
    double llr = 0.0;
    double expected = 0.0;
};

// Copy numbers on X and Y against the sample's own normal: two copies of X in a female, and in
// the pseudo-autosomal ranges in either sex; one copy of X elsewhere, and of Y, in a male. A
// female's Y is not called, nor X and Y of a sample of unknown sex.
//
// The likelihood caller's model does the calling, stretch by stretch (runs of markers with one
// normal copy number: a female's X whole, a male's X split at the pseudo-autosomal ranges' ends;
// Y): each stretch's LRR is first moved so that its median sits at the normal
// copy number's level (a real array's X lies off the autosomes' level in both sexes), and
// narrowed about it to the spread the autosomes' noise gives that copy number where its own is
// wider (a real female's X can be twice as noisy as her autosomes), then its most likely
// copy-number path is searched around that normal. A male's duplicated X or Y
// carries one allele twice, the LOH state of two copies: it is reported as copy number 2.
class SexChromosomeCaller {
public:
    SexChromosomeCaller(const SexChromosomeMarkers& markers,
                        const std::vector<PositionRange>& pseudoautosomal);

    bool hasX() const { return xCount_ > 0; }
    bool hasY() const { return static_cast<int>(markers_.position.size()) > xCount_; }

    // The calls of one sample: xy its values of every X and Y marker (NaN where missing),
    // noise its autosomes' noise, sex 'M' or 'F' (else nothing is called); only X or Y when
    // chr is kChromosomeX or kChromosomeY (0: both). Calls of at least minMarkers markers
    // expected at most 0.03 times per scan are kept, X before Y, each by first marker.
    std::vector<SexChromosomeCall> call(const ExtraSignals& xy, const SampleNoise& noise, char sex,
                                        int chr, int minMarkers,
                                        const HmmCalibration& calibration) const;

    // The names and positions of chromosome chr's markers, for the results rows.
    MarkerNames names(int chr) const;
    const Vector<int>& positions(int chr) const;

private:
    struct Stretch {
        int chr;
        int begin;  // [begin, end) among the X and Y markers
        int end;
        bool pseudoautosomal;
    };

    // The transitions of a layout of stretches (stretch k in chromosome slot k + 1).
    std::unique_ptr<TransitionTable> Table(const std::vector<Stretch>& stretches,
                                           CopyState normal) const;

    // Appends to calls each run of markers on stretch s's fitted path that leaves the normal
    // copy number one way (oneCopy: one copy is normal there, else two), is at least shortest
    // markers long, and is expected at most kMostExpected times per scan of scanned markers.
    void collectCalls(const PathFit& fit, const Stretch& s, bool oneCopy, int shortest,
                      long scanned, const HmmCalibration& calibration,
                      std::vector<SexChromosomeCall>& calls) const;

    HmmMarkers markers_;
    std::vector<Stretch> maleStretches_;    // split at the pseudo-autosomal ranges' ends
    std::vector<Stretch> femaleStretches_;  // X, and Y
    int xCount_ = 0;
    FrequencyClasses frequencies_;
    std::unique_ptr<TransitionTable> femaleTwoCopies_;
    std::unique_ptr<TransitionTable> maleTwoCopies_;
    std::unique_ptr<TransitionTable> maleOneCopy_;
    MarkerNameList names_;
    Vector<int> xPositions_;
    Vector<int> yPositions_;
};

}  // namespace arraycnv

#endif
