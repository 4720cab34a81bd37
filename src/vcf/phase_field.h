#ifndef ARRAYCNV_VCF_PHASE_FIELD_H
#define ARRAYCNV_VCF_PHASE_FIELD_H

#include <htslib/vcf.h>

#include <cstdint>
#include <vector>

namespace arraycnv {

// Per sample, the phase of a record's heterozygous phased genotype: +1 where the second
// haplotype carries the B allele (0|1, or 1|0 where BAF follows REF), -1 where the first
// does, 0 for any other genotype (unphased, homozygous, missing, not diploid, two ALT
// alleles) or a record without GT.
class PhaseField {
public:
    explicit PhaseField(int samples);
    ~PhaseField();
    PhaseField(const PhaseField&) = delete;
    PhaseField& operator=(const PhaseField&) = delete;

    // Reads the record's GT of its samples columns[0, samples) (the record may hold more
    // samples); baf holds those samples' BAF of the record (NaN where missing).
    // BAF measures the ALT or the REF allele depending on the tool that wrote the file: where
    // the samples' homozygous calls show high BAF with REF (their BAF minus 1/2 against their
    // ALT share minus 1/2 sums below 0), the phases are turned. A batch without homozygous
    // calls at the record keeps the ALT allele as B.
    void read(const bcf_hdr_t* header, bcf1_t* record, const int* columns, const float* baf);

    const std::int8_t* phase() const { return phase_.data(); }

private:
    int samples_;
    std::vector<std::int8_t> phase_;
    int32_t* raw_ = nullptr;
    int capacity_ = 0;
};

}  // namespace arraycnv

#endif
