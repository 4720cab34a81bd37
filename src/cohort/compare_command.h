#ifndef ARRAYCNV_COHORT_COMPARE_COMMAND_H
#define ARRAYCNV_COHORT_COMPARE_COMMAND_H

#include <string>
#include <vector>

namespace arraycnv {

// Help text of `compare`.
std::string CompareUsage();

// Runs `compare` (args[0] is "compare"); returns the exit status.
int RunCompareCommand(const std::vector<std::string>& args);

}  // namespace arraycnv

#endif
