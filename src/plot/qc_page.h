#ifndef ARRAYCNV_PLOT_QC_PAGE_H
#define ARRAYCNV_PLOT_QC_PAGE_H

#include <map>
#include <string>
#include <vector>

#include "formats/qc_table.h"

namespace arraycnv {

// The table as a page whose columns sort on a click on their header (numbers by value,
// other texts such as NA after them), failed samples marked; a sample ID links to its page
// where pageOfSample has one.
std::string QcPageHtml(const QcTableText& table,
                       const std::map<std::string, std::string>& pageOfSample);

}  // namespace arraycnv

#endif
