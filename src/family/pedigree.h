#ifndef ARRAYCNV_FAMILY_PEDIGREE_H
#define ARRAYCNV_FAMILY_PEDIGREE_H

#include <set>
#include <string>
#include <vector>

namespace arraycnv {

// One usable line of a pedigree: family, individual, father and mother (empty when the file
// says 0, an unknown parent), PLINK sex code (0 unknown, 1 male, 2 female) and 1-based line.
struct PedigreeMember {
    std::string family;
    std::string id;
    std::string father;
    std::string mother;
    int sex = 0;
    long line = 0;
};

// The usable lines of a pedigree, in file order, and one message per line that is not usable.
struct Pedigree {
    std::vector<PedigreeMember> members;
    std::vector<std::string> problems;  // "<path>:<line>: <reason>"
};

// Reads a PLINK .fam or any six-column PED-style file (white-space separated: family,
// individual, father, mother, sex, phenotype; further columns, such as genotypes, ignored;
// empty lines and lines starting with '#' skipped). A line is not usable, with a message,
// when it has fewer than six columns, a sex code other than 0, 1 or 2, an individual of 0,
// already listed or not in sampleIds, an individual that is its own parent or shares one ID
// for both parents, or an individual on a cycle of parenthood; and when it names a parent
// without a line of its own in the same family that passes those checks, a father coded
// female or a mother coded male. (A parent's own parents do not matter: a line refused only
// for its parents still serves as its children's parent.)
// Throws InputError when the file cannot be opened.
Pedigree ReadPedigree(const std::string& path, const std::set<std::string>& sampleIds);

}  // namespace arraycnv

#endif
