#ifndef ARRAYCNV_COHORT_VCF_COMMAND_H
#define ARRAYCNV_COHORT_VCF_COMMAND_H

#include <string>
#include <vector>

namespace arraycnv {

// Help text of `vcf`.
std::string VcfUsage();

// Runs `vcf` (args[0] is "vcf"); returns the exit status.
int RunVcfCommand(const std::vector<std::string>& args);

}  // namespace arraycnv

#endif
