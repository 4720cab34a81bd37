/*
 * Takes per-sample numbers out of a VCF record's FORMAT fields and derives an allele frequency
 * from them. The two field classes are made once for a fixed number of samples and read again for
 * each record, reusing one htslib buffer. Every successful read replaces the values of all
 * samples, so nothing carries over from the record before. The frequency function works on plain
 * arrays of the kind these classes hand out.
 */
#include "vcf/format_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "model/marker_map.h"

namespace arraycnv {

bool HasFormatTag(const bcf_hdr_t* header, const char* tag, int type) {
    const int id = bcf_hdr_id2int(header, BCF_DT_ID, tag);
    // An ID can be in the header for INFO alone, so the FORMAT entry is checked before its type is
    // asked for.
    return id >= 0 && bcf_hdr_idinfo_exists(header, BCF_HL_FMT, id) &&
           bcf_hdr_id2type(header, BCF_HL_FMT, id) == static_cast<uint32_t>(type);
}

// Keeps the tag pointer, not a copy: the caller's string must outlive the field.
FloatField::FloatField(const char* tag, int samples)
    : tag_(tag), samples_(samples), values_(samples) {}

// htslib grows raw_ with realloc, so it is released with free, not delete.
FloatField::~FloatField() { std::free(raw_); }

bool FloatField::read(const bcf_hdr_t* header, bcf1_t* record) {
    const int count = bcf_get_format_float(header, record, tag_, &raw_, &capacity_);
    if (count == -3) {  // not in this record
        std::fill(values_.begin(), values_.end(), std::numeric_limits<float>::quiet_NaN());
        return true;
    }
    if (count < samples_) return false;
    // Six values for three samples give a stride of 2, so values 0, 2 and 4 are taken.
    const int stride = count / samples_;
    for (int i = 0; i < samples_; ++i) values_[i] = raw_[i * stride];
    return true;
}

bool FloatField::readColumns(const bcf_hdr_t* header, bcf1_t* record, const int* columns) {
    const int id = bcf_hdr_id2int(header, BCF_DT_ID, tag_);
    const int all = bcf_hdr_nsamples(header);
    // Columns count the header's samples, so the record must hold exactly those.
    if (id < 0 || static_cast<int>(record->n_sample) != all) return false;
    for (int i = 0; i < samples_; ++i)
        if (columns[i] < 0 || columns[i] >= all) return false;
    if ((record->unpacked & BCF_UN_FMT) == 0) bcf_unpack(record, BCF_UN_FMT);
    const bcf_fmt_t* fmt = nullptr;
    for (int k = 0; k < static_cast<int>(record->n_fmt) && fmt == nullptr; ++k)
        if (record->d.fmt[k].id == id) fmt = &record->d.fmt[k];
    if (fmt == nullptr || fmt->p == nullptr) {  // not in this record
        std::fill(values_.begin(), values_.end(), std::numeric_limits<float>::quiet_NaN());
        return true;
    }
    if (fmt->n < 1) return false;
    // fmt->size is the byte length of one sample's values: with two floats each, column 3 starts
    // at byte 24.
    if (fmt->type == BCF_BT_FLOAT) {
        // The first value's bits: htslib's own getter copies a number, and writes the same
        // missing and end-of-vector patterns the file holds.
        for (int i = 0; i < samples_; ++i)
            std::memcpy(&values_[static_cast<std::size_t>(i)],
                        fmt->p + static_cast<std::size_t>(columns[i]) * fmt->size, sizeof(float));
        return true;
    }
    // Integers under a Float declaration: htslib's conversion, of every sample.
    const int count = bcf_get_format_float(header, record, tag_, &raw_, &capacity_);
    if (count < all) return false;
    const int stride = count / all;
    for (int i = 0; i < samples_; ++i) values_[i] = raw_[columns[i] * stride];
    return true;
}

GenotypeField::GenotypeField(int samples) : samples_(samples), alt_(samples), ploidy_(samples) {}

GenotypeField::~GenotypeField() { std::free(raw_); }

void GenotypeField::read(const bcf_hdr_t* header, bcf1_t* record) {
    // Zeroed first, so that every way out below leaves "no call" for the samples not set.
    std::fill(ploidy_.begin(), ploidy_.end(), 0);
    std::fill(alt_.begin(), alt_.end(), 0);
    const int count = bcf_get_genotypes(header, record, &raw_, &capacity_);
    if (count < samples_) return;
    const int stride = count / samples_;
    for (int i = 0; i < samples_; ++i) {
        const int32_t* gt = raw_ + i * stride;
        int alleles = 0, alt = 0;
        bool called = true;
        // A sample with fewer alleles than the widest is padded with end-of-vector: a haploid 1
        // beside diploid calls gives ploidy 1, alt 1.
        for (int k = 0; k < stride && gt[k] != bcf_int32_vector_end; ++k) {
            if (bcf_gt_is_missing(gt[k]))
                called = false;
            else if (bcf_gt_allele(gt[k]) != 0)
                ++alt;
            ++alleles;
        }
        // One missing allele drops the whole call: ./1 stays at ploidy 0, while 0/1 gives ploidy
        // 2, alt 1.
        if (called && alleles > 0) {
            ploidy_[i] = alleles;
            alt_[i] = alt;
        }
    }
}

double CohortBAlleleFrequency(const int* altCount, const int* ploidy, const float* baf,
                              int samples) {
    long long alt = 0, alleles = 0;
    double agreement = 0.0;
    for (int i = 0; i < samples; ++i) {
        if (ploidy[i] <= 0) continue;
        alt += altCount[i];
        alleles += ploidy[i];
        // A called sample without BAF still counts in the frequency, but says nothing of the
        // direction.
        if (std::isfinite(baf[i]))
            agreement += (static_cast<double>(altCount[i]) / ploidy[i] - 0.5) *
                         (static_cast<double>(baf[i]) - 0.5);
    }
    if (alleles == 0) return kUnknownPfb;
    // Two samples 0/0 at BAF 0.98 and one 1/1 at 0.03 sum to -0.715, so BAF follows REF: (6 - 2) /
    // 6 = 0.67 is returned instead of 2 / 6.
    const long long measured = agreement < 0.0 ? alleles - alt : alt;
    return static_cast<double>(measured) / static_cast<double>(alleles);
}

}  // namespace arraycnv
