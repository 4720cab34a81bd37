/*
 * Finds which haplotype of each phased heterozygote carries the allele BAF measures. One loop sets
 * signs as if that were ALT and sums evidence from the homozygotes; a negative sum then turns all
 * signs at once.
 */
#include "vcf/phase_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace arraycnv {

PhaseField::PhaseField(int samples) : samples_(samples), phase_(samples) {}

PhaseField::~PhaseField() { std::free(raw_); }

void PhaseField::read(const bcf_hdr_t* header, bcf1_t* record, const int* columns,
                      const float* baf) {
    std::fill(phase_.begin(), phase_.end(), 0);
    const int all = static_cast<int>(record->n_sample);
    const int count = bcf_get_genotypes(header, record, &raw_, &capacity_);
    // Fewer than two values per sample cannot hold a diploid call, so all phases stay 0.
    if (all < 1 || count < all || count % all != 0 || count / all < 2) return;
    const int stride = count / all;
    double agreement = 0.0;
    for (int i = 0; i < samples_; ++i) {
        if (columns[i] < 0 || columns[i] >= all) continue;
        const int32_t* gt = raw_ + columns[i] * stride;
        // gt[2] exists only with a stride above 2; there a diploid call ends at it.
        const bool diploid = stride == 2 || gt[2] == bcf_int32_vector_end;
        if (!diploid || gt[1] == bcf_int32_vector_end || bcf_gt_is_missing(gt[0]) ||
            bcf_gt_is_missing(gt[1]))
            continue;
        const int first = bcf_gt_allele(gt[0]), second = bcf_gt_allele(gt[1]);
        if (first == second) {
            // Homozygous REF at BAF 0.9 adds -0.5 * 0.4 = -0.2, evidence that BAF follows REF.
            if (std::isfinite(baf[i])) agreement += (first == 0 ? -0.5 : 0.5) * (baf[i] - 0.5);
        } else if (bcf_gt_is_phased(gt[1]) && (first == 0 || second == 0)) {
            phase_[static_cast<std::size_t>(i)] = first == 0 ? 1 : -1;
        }
    }
    if (agreement < 0.0)
        for (std::int8_t& p : phase_) p = static_cast<std::int8_t>(-p);
}

}  // namespace arraycnv
