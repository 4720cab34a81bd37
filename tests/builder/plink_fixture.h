#ifndef ARRAYCNV_TESTS_REFERENCE_PLINK_FIXTURE_H
#define ARRAYCNV_TESTS_REFERENCE_PLINK_FIXTURE_H

#include <string>
#include <vector>

#include "builder/plink_set.h"
#include "support/test_files.h"

namespace arraycnv::testing {

// Writes a SNP-major PLINK set PREFIX.bed/.bim/.fam with alleles A (first) and G (second);
// calls[v][s] is variant v of sample s, all on chromosome 1 at 1000 (v + 1).
inline void WritePlinkSet(const std::string& prefix, const std::vector<std::string>& names,
                          const std::vector<std::vector<PlinkCall>>& calls) {
    const int samples = static_cast<int>(calls[0].size());
    std::string fam, bim;
    for (int s = 0; s < samples; ++s)
        fam += "F" + std::to_string(s) + " I" + std::to_string(s) + " 0 0 1 -9\n";
    for (std::size_t v = 0; v < names.size(); ++v)
        bim += "1\t" + names[v] + "\t0\t" + std::to_string(1000 * (v + 1)) + "\tA\tG\n";
    std::string bed = {0x6c, 0x1b, 0x01};
    for (const auto& variant : calls) {
        std::string bytes(static_cast<std::size_t>((samples + 3) / 4), '\0');
        for (int s = 0; s < samples; ++s)
            bytes[s / 4] = static_cast<char>(bytes[s / 4] |
                                             (static_cast<int>(variant[s]) << (2 * (s % 4))));
        bed += bytes;
    }
    WriteFile(prefix + ".fam", fam);
    WriteFile(prefix + ".bim", bim);
    WriteFile(prefix + ".bed", bed);
}

}  // namespace arraycnv::testing

#endif
