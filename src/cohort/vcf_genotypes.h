#ifndef ARRAYCNV_COHORT_VCF_GENOTYPES_H
#define ARRAYCNV_COHORT_VCF_GENOTYPES_H

#include <cstdint>
#include <string>
#include <vector>

namespace arraycnv {

// One record of a CNV VCF and each sample's alternate alleles there.
struct VcfCnvRecord {
    std::string chrText;  // as written
    int chr = 0;          // store/chromosome_number.h's number; 0 for a contig it does not know
    long long start = 0;  // first base: POS + 1, the base after REF's padding base
    long long end = 0;    // INFO END (POS where there is none)
    std::string id;
    std::string type;              // INFO SVTYPE ("" where there is none)
    std::vector<std::int8_t> alt;  // per sample: alternate alleles of GT, -1 where it is missing
};

struct VcfCnvGenotypes {
    std::vector<std::string> samples;
    std::vector<VcfCnvRecord> records;
};

// Reads the records and genotypes (FORMAT GT) of a VCF, plain or bgzipped, such as the
// cohort VCF. Throws InputError naming the file and line when it cannot be read, lacks the
// #CHROM line or GT, or a record has another number of columns than the header.
VcfCnvGenotypes ReadVcfCnvGenotypes(const std::string& path);

}  // namespace arraycnv

#endif
