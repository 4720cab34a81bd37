#ifndef ARRAYCNV_COHORT_PFB_COMMAND_H
#define ARRAYCNV_COHORT_PFB_COMMAND_H

#include <string>
#include <vector>

namespace arraycnv {

// Fewer samples than this give population B-allele frequencies too noisy to trust.
inline constexpr int kLeastPfbSamples = 20;

// Help text of `pfb`.
std::string PfbUsage();

// Runs `pfb` (args[0] is "pfb"); returns the exit status.
int RunPfbCommand(const std::vector<std::string>& args);

}  // namespace arraycnv

#endif
