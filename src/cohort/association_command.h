#ifndef ARRAYCNV_COHORT_ASSOCIATION_COMMAND_H
#define ARRAYCNV_COHORT_ASSOCIATION_COMMAND_H

#include <cstdint>
#include <string>
#include <vector>

#include "cohort/sample_table.h"

namespace arraycnv {

// Labels of the VCF's samples from phenotype rows: PLINK's code 2 a case, 1 a control, 0 or
// -9 none; a VCF sample without a row has none. Throws InputError naming the file and line
// for another code or a sample the VCF lacks.
std::vector<std::int8_t> PhenotypeLabels(const std::vector<SampleRow>& rows,
                                         const std::vector<std::string>& samples,
                                         const std::string& path);

// Help text of `association`.
std::string AssociationUsage();

// Runs `association` (args[0] is "association"); returns the exit status.
int RunAssociationCommand(const std::vector<std::string>& args);

}  // namespace arraycnv

#endif
