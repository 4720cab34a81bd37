#ifndef ARRAYCNV_APP_REFINE_TABLES_H
#define ARRAYCNV_APP_REFINE_TABLES_H

#include <string>

#include "app/options.h"

namespace arraycnv {

// With --refine, points each platform p-value path (those -pdel/-pdup did not set) at the
// table calibrated with the refine mode on, the plain name with ".refine" before ".p.Del" or
// ".p.Dup", when that file exists. Returns one warning line naming the calibrated tables that
// are absent, whose plain tables stay in use; "" when none is missing or --refine is off.
std::string ResolveRefinePValueTables(RunSettings& settings);

}  // namespace arraycnv

#endif
