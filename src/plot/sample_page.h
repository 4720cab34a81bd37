#ifndef ARRAYCNV_PLOT_SAMPLE_PAGE_H
#define ARRAYCNV_PLOT_SAMPLE_PAGE_H

#include <string>
#include <vector>

#include "store/chromosome_number.h"

namespace arraycnv {

// One listed picture: its table cells and the picture files, relative to the page.
struct PageRow {
    std::vector<std::string> cells;
    std::string svgFile;
    std::string pngFile;
};

// A sample's page: a table of its calls (or regions), each linking to its picture below.
struct SamplePage {
    std::string sample;
    std::vector<std::string> columns;
    std::vector<PageRow> rows;
    std::string overviewPage;  // the genome overview page, relative to this page; "" none
};

// The page as a self-contained HTML5 document; all text is escaped.
std::string SamplePageHtml(const SamplePage& page);

// A page linking every sample page (files relative to it), with the number of pictures each,
// and the QC table page when qcPage is not empty.
std::string IndexPageHtml(const std::vector<SamplePage>& pages,
                          const std::vector<std::string>& pageFiles, const std::string& qcPage = "");

// A sample's genome overview page: the picture (png, linking to svg; relative to the page)
// and a link back to the sample page; the picture spans the chromosomes named by chromosomes
// ("1-22", "1-22, X, Y").
std::string OverviewPageHtml(const std::string& sample, const std::string& pngFile,
                             const std::string& svgFile, const std::string& samplePage,
                             const std::string& chromosomes = "1-22");

// Text with &, <, >, " and ' replaced by their character references.
std::string EscapeHtml(const std::string& text);

}  // namespace arraycnv

#endif
