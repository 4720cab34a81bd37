#ifndef ARRAYCNV_PLOT_QC_PAGE_H
#define ARRAYCNV_PLOT_QC_PAGE_H

#include <map>
#include <string>
#include <vector>

namespace arraycnv {

// The caller's QC table as text: its header and rows of tab-separated fields.
struct QcTableText {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// Reads a QC table (arraycnv --qc). Throws InputError naming the file (and line) when it
// cannot be opened, is empty, lacks the "sample" first column, or has a row with another
// number of fields than the header.
QcTableText ReadQcTableText(const std::string& path);

// The table as a page whose columns sort on a click on their header (numbers by value,
// other texts such as NA after them), failed samples marked; a sample ID links to its page
// where pageOfSample has one.
std::string QcPageHtml(const QcTableText& table, const std::map<std::string, std::string>& pageOfSample);

}  // namespace arraycnv

#endif
