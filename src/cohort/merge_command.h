#ifndef ARRAYCNV_COHORT_MERGE_COMMAND_H
#define ARRAYCNV_COHORT_MERGE_COMMAND_H

#include <string>
#include <vector>

namespace arraycnv {

// Help text of `merge`.
std::string MergeUsage();

// Runs `merge` (args[0] is "merge"); returns the exit status.
int RunMergeCommand(const std::vector<std::string>& args);

}  // namespace arraycnv

#endif
