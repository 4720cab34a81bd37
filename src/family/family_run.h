#ifndef ARRAYCNV_FAMILY_FAMILY_RUN_H
#define ARRAYCNV_FAMILY_FAMILY_RUN_H

#include <ostream>

#include "family/family_options.h"

namespace arraycnv {

// The whole run: reads the sample list, pedigree, results file and reference, classifies every
// call of each child with a usable pedigree line and at least one known parent, writes the
// table (rows trio by trio, then the summary) and prints the summary to out. Unusable pedigree
// lines and unreadable children are reported on err and skipped. Returns 1 when something was
// skipped, else 0. Throws InputError when an input cannot be read at all or the table cannot
// be written.
int RunFamily(const FamilyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace arraycnv

#endif
