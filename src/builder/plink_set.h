#ifndef ARRAYCNV_BUILDER_PLINK_SET_H
#define ARRAYCNV_BUILDER_PLINK_SET_H

#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace arraycnv {

// Two-bit genotype of a PLINK .bed file, per sample.
enum class PlinkCall : std::uint8_t {
    kHomozygousFirst = 0,  // two copies of the .bim's first allele
    kMissing = 1,
    kHeterozygous = 2,
    kHomozygousSecond = 3,  // two copies of the .bim's second allele
};

// A PLINK binary file set (PREFIX.bed, .bim, .fam) in SNP-major order, read one variant at a
// time. The .bim and .fam are read when it opens; the .bed stays open for the variant reads.
class PlinkSet {
public:
    // Opens PREFIX.bed/.bim/.fam. Throws InputError naming the file (and line) when one is
    // missing or malformed, the .bed is not SNP-major or its size does not fit the others.
    explicit PlinkSet(const std::string& prefix);

    int samples() const { return samples_; }
    int variants() const { return static_cast<int>(variantName_.size()); }
    const std::string& variantName(int v) const { return variantName_[v]; }

    // Index of the first variant with this name, or -1.
    int findVariant(const std::string& name) const;

    // Reads variant v's calls into out (resized to samples()). Throws InputError on a failed read.
    void readVariant(int v, std::vector<PlinkCall>& out);

private:
    std::string bedPath_;
    std::ifstream bed_;
    int samples_ = 0;
    std::vector<std::string> variantName_;
    std::unordered_map<std::string, int> variantIndex_;
    std::vector<std::uint8_t> bytes_;
};

// Number of copies of one allele in a call: the second allele when countSecond, else the
// first; -1 when missing.
int AlleleCount(PlinkCall call, bool countSecond);

}  // namespace arraycnv

#endif
