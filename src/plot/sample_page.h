#ifndef ARRAYCNV_PLOT_SAMPLE_PAGE_H
#define ARRAYCNV_PLOT_SAMPLE_PAGE_H

#include <string>
#include <vector>

#include "plot/call_figure.h"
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
    std::string overviewPage;           // the genome overview page, relative to this page; "" none
    std::string heading;                // the page's title; "Sample <sample>" when empty
    int pictureHeight = kFigureHeight;  // pixels, a trio's stacked pictures three times a figure's
};

// A page the index links, and the text of its link.
struct PageLink {
    std::string file;
    std::string label;
};

// The page as a self-contained HTML5 document; all text is escaped.
std::string SamplePageHtml(const SamplePage& page);

// A page linking every sample page (files relative to it), with the number of pictures each,
// the QC table page when qcPage is not empty, and the trios' pages when there are any.
std::string IndexPageHtml(const std::vector<SamplePage>& pages,
                          const std::vector<std::string>& pageFiles, const std::string& qcPage = "",
                          const std::vector<PageLink>& trios = {});

// An index IndexPageHtml wrote, its samples and QC link kept, with the trios' pages in place
// of those it linked. Empty when index is not such a page.
std::string IndexWithTrios(const std::string& index, const std::vector<PageLink>& trios);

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
