#ifndef ARRAYCNV_COHORT_SAMPLE_TABLE_H
#define ARRAYCNV_COHORT_SAMPLE_TABLE_H

#include <string>
#include <vector>

namespace arraycnv {

// One sample of a PLINK .fam, or of a two-column phenotype file (its other fields then as a
// .fam of unrelated samples writes them: family = ID, parents "0", sex "0").
struct SampleRow {
    std::string family;
    std::string id;
    std::string father = "0";
    std::string mother = "0";
    std::string sex = "0";
    std::string phenotype = "-9";  // PLINK's code: 1 control, 2 case, -9 or 0 missing
    long line = 0;
};

// Reads a white-space separated PLINK .fam (family, individual, father, mother, sex,
// phenotype) or a file of sample ID and phenotype code, told apart by the first line's
// columns (6 or 2); empty lines and lines starting with '#' are skipped. Throws InputError
// naming the file and line when it cannot be opened, holds no sample, a line has another
// number of columns than the first, or an individual is listed twice.
std::vector<SampleRow> ReadSampleTable(const std::string& path);

}  // namespace arraycnv

#endif
