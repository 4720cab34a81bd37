#ifndef ARRAYCNV_VCF_FORMAT_FIELDS_H
#define ARRAYCNV_VCF_FORMAT_FIELDS_H

#include <htslib/vcf.h>

#include <cstdint>
#include <vector>

namespace arraycnv {

// A FORMAT tag declared in the header with the given value type (BCF_HT_REAL,
// BCF_HT_STR...).
bool HasFormatTag(const bcf_hdr_t* header, const char* tag, int type);

// One FORMAT float per sample (the first value of each), NaN where the record
// lacks the tag or the value is missing.
class FloatField {
public:
    FloatField(const char* tag, int samples);
    ~FloatField();
    FloatField(const FloatField&) = delete;
    FloatField& operator=(const FloatField&) = delete;

    // Returns false when the tag is present but cannot be read as floats.
    bool read(const bcf_hdr_t* header, bcf1_t* record);

    // Reads the values of the record's samples columns[0, samples) (the record may hold more
    // samples than the field reads), bit for bit what read gives of those samples when the
    // header is cut to them. Float-typed values are taken straight from the unpacked record,
    // without converting its other samples. Returns false as read does, and when a column is
    // not one of the record's samples.
    bool readColumns(const bcf_hdr_t* header, bcf1_t* record, const int* columns);

    const float* values() const { return values_.data(); }

private:
    const char* tag_;
    int samples_;
    std::vector<float> values_;
    float* raw_ = nullptr;
    int capacity_ = 0;
};

// Per sample, the number of non-reference alleles and the ploidy of its
// genotype call (0 when the call is missing or the record has no GT).
class GenotypeField {
public:
    explicit GenotypeField(int samples);
    ~GenotypeField();
    GenotypeField(const GenotypeField&) = delete;
    GenotypeField& operator=(const GenotypeField&) = delete;

    void read(const bcf_hdr_t* header, bcf1_t* record);

    const int* alt() const { return alt_.data(); }
    const int* ploidy() const { return ploidy_.data(); }

private:
    int samples_;
    std::vector<int> alt_;
    std::vector<int> ploidy_;
    int32_t* raw_ = nullptr;
    int capacity_ = 0;
};

// Population frequency of the allele that BAF measures, from the called
// genotypes of one marker: altCount[i] of ploidy[i] alleles are non-reference
// in sample i (ploidy 0: no call). BAF may follow the ALT or the REF allele
// depending on the tool that wrote the file, so the direction is taken from the
// data: when high BAF goes with REF genotypes, the REF frequency is returned.
// Returns -1 when no sample is called.
double CohortBAlleleFrequency(const int* altCount, const int* ploidy, const float* baf,
                              int samples);

}  // namespace arraycnv

#endif
