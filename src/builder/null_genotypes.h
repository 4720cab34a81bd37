#ifndef ARRAYCNV_BUILDER_NULL_GENOTYPES_H
#define ARRAYCNV_BUILDER_NULL_GENOTYPES_H

#include <cstdint>
#include <vector>

#include "model/marker_map.h"
#include "model/mosaic.h"
#include "model/rng.h"
#include "model/sample_signal.h"

namespace arraycnv {

// Where the calibration's null samples (copy number 2 everywhere) take their genotypes
// from: two fresh haplotypes of the mosaic, or the calls of real cohort members.
class NullGenotypes {
public:
    // Fresh mosaic haplotype pairs; the mosaic must outlive this object.
    explicit NullGenotypes(const HaplotypeMosaic& mosaic);

    // Cohort members' B-allele counts, markers x members row-major (0..2, or kMissingGenotype
    // for a missing call, which is drawn at the marker's frequency). Null sample s takes
    // member s modulo members.
    NullGenotypes(std::vector<std::uint8_t> codes, int members, std::vector<double> frequency);

    // Genome-wide LRR and BAF in map order of null sample `sample`, drawn from rng.
    void Simulate(const MarkerMap& map, int sample, const SampleSettings& settings, Rng& rng,
                  std::vector<float>& lrr, std::vector<float>& baf) const;

    int members() const { return members_; }

private:
    const HaplotypeMosaic* mosaic_ = nullptr;
    std::vector<std::uint8_t> codes_;
    int members_ = 0;
    std::vector<double> frequency_;
};

}  // namespace arraycnv

#endif
