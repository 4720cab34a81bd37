/*
 * Builds the HTML pages of the plots as strings: a sample's page, its genome overview and the
 * index, and renews the list of trios in an existing index. Each new page starts with Head and
 * closes the body that Head left open. Text from the caller goes through EscapeHtml on its way
 * into the markup. IndexPageHtml and IndexWithTrios share the heading and page end constants, by
 * which the second finds its place in what the first wrote. Files are neither read nor written
 * here.
 */
#include "plot/sample_page.h"

#include "plot/call_figure.h"
#include "plot/genome_overview.h"

namespace arraycnv {
namespace {

// Escapes the title itself, so callers pass plain text; an "&" escaped beforehand would come out
// as "&amp;amp;".
std::string Head(const std::string& title) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           EscapeHtml(title) +
           "</title>\n<style>\n"
           "body { font-family: sans-serif; margin: 1.5em; }\n"
           "table { border-collapse: collapse; }\n"
           "th, td { border: 1px solid #ccc; padding: 0.2em 0.6em; text-align: right; }\n"
           "th { background: #f2f2f2; }\n"
           "figure { margin: 1.5em 0; }\n"
           "img { max-width: 100%; height: auto; }\n"
           "</style>\n</head>\n<body>\n";
}

// Also the mark IndexWithTrios searches for. If it changes, the list in an index written before is
// no longer found, and the new list lands after the old one instead of replacing it.
constexpr const char* kTriosHeading = "<h2>Trios</h2>\n";
// Also searched for by IndexWithTrios, as the place to insert when an index has no trios yet.
constexpr const char* kPageEnd = "</body>\n</html>\n";

// The trios' pages as a list under its heading; nothing without trios.
std::string TriosSection(const std::vector<PageLink>& trios) {
    if (trios.empty()) return "";
    std::string html = std::string(kTriosHeading) + "<ul>\n";
    for (const PageLink& trio : trios)
        html += "<li><a href=\"" + EscapeHtml(trio.file) + "\">" + EscapeHtml(trio.label) +
                "</a></li>\n";
    return html + "</ul>\n";
}

}  // namespace

// Goes through the text once, so the "&" of a reference just added is not escaped again: "a<b"
// becomes "a&lt;b". Both quotes are covered because the result also goes into attribute values.
// Bytes of UTF-8 characters pass unchanged, since the five replaced characters are ASCII.
std::string EscapeHtml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string SamplePageHtml(const SamplePage& page) {
    // Kept unescaped, because Head escapes it for the title and the h1 line does so for itself.
    const std::string heading = page.heading.empty() ? "Sample " + page.sample : page.heading;
    std::string html = Head(heading);
    html += "<h1>" + EscapeHtml(heading) + "</h1>\n";
    if (!page.overviewPage.empty())
        html += "<p><a href=\"" + EscapeHtml(page.overviewPage) + "\">Genome overview</a></p>\n";
    // A page without rows ends here, still with its heading and any overview link.
    if (page.rows.empty()) return html + "<p>No calls.</p>\n</body>\n</html>\n";
    html += "<table>\n<tr><th>#</th>";
    for (const std::string& column : page.columns) html += "<th>" + EscapeHtml(column) + "</th>";
    html += "</tr>\n";
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // The number ties table and pictures together: row 0 links to #p1, and the second loop
        // gives its figure the id p1. Both loops must count alike.
        html += "<tr><td><a href=\"#p" + number + "\">" + number + "</a></td>";
        for (const std::string& cell : page.rows[i].cells)
            html += "<td>" + EscapeHtml(cell) + "</td>";
        html += "</tr>\n";
    }
    html += "</table>\n";
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const PageRow& row = page.rows[i];
        const std::string number = std::to_string(i + 1);
        std::string caption = number;
        for (const std::string& cell : row.cells) caption += " | " + cell;
        // Shows the PNG and links to the SVG. The given size lets the browser keep room before the
        // picture has loaded, so a jump to a later figure does not shift. The height comes from
        // the page, as stacked pictures are taller than single ones.
        html += "<figure id=\"p" + number + "\">\n<a href=\"" + EscapeHtml(row.svgFile) +
                "\"><img src=\"" + EscapeHtml(row.pngFile) + "\" width=\"" +
                std::to_string(kFigureWidth) + "\" height=\"" + std::to_string(page.pictureHeight) +
                "\" alt=\"" + EscapeHtml(caption) + "\"></a>\n<figcaption>" + EscapeHtml(caption) +
                "</figcaption>\n</figure>\n";
    }
    return html + "</body>\n</html>\n";
}

// pageFiles runs parallel to pages: entry i is the file of page i, so it needs at least as many
// entries.
std::string IndexPageHtml(const std::vector<SamplePage>& pages,
                          const std::vector<std::string>& pageFiles, const std::string& qcPage,
                          const std::vector<PageLink>& trios) {
    std::string html = Head("Samples");
    html += "<h1>Samples</h1>\n";
    if (!qcPage.empty()) html += "<p><a href=\"" + EscapeHtml(qcPage) + "\">QC table</a></p>\n";
    html += "<table>\n<tr><th>Sample</th><th>Pictures</th></tr>\n";
    for (std::size_t i = 0; i < pages.size(); ++i)
        html += "<tr><td><a href=\"" + EscapeHtml(pageFiles[i]) + "\">" +
                EscapeHtml(pages[i].sample) + "</a></td><td>" +
                std::to_string(pages[i].rows.size()) + "</td></tr>\n";
    return html + "</table>\n" + TriosSection(trios) + kPageEnd;
}

std::string IndexWithTrios(const std::string& index, const std::vector<PageLink>& trios) {
    // Cuts at the old list if there is one, otherwise at the page end, and writes list and end
    // anew. With no trios given, an old list is thus removed. A sample's name cannot be mistaken
    // for the heading, since its "<" was escaped when the index was written.
    std::size_t end = index.find(kTriosHeading);
    if (end == std::string::npos) end = index.rfind(kPageEnd);
    // Both the place to cut and the index's own heading must be found, so another kind of page
    // gives "" and not a damaged copy.
    if (end == std::string::npos || index.find("<h1>Samples</h1>") == std::string::npos) return "";
    return index.substr(0, end) + TriosSection(trios) + kPageEnd;
}

std::string OverviewPageHtml(const std::string& sample, const std::string& pngFile,
                             const std::string& svgFile, const std::string& samplePage,
                             const std::string& chromosomes) {
    // Head gets the sample as it is and escapes it; the lines below escape it themselves.
    std::string html = Head("Sample " + sample + ": genome");
    html += "<h1>Sample " + EscapeHtml(sample) + ": genome</h1>\n<p><a href=\"" +
            EscapeHtml(samplePage) + "\">Calls of " + EscapeHtml(sample) + "</a></p>\n";
    html += "<a href=\"" + EscapeHtml(svgFile) + "\"><img src=\"" + EscapeHtml(pngFile) +
            "\" width=\"" + std::to_string(kOverviewWidth) + "\" height=\"" +
            std::to_string(kOverviewHeight) + "\" alt=\"LRR and BAF of " + EscapeHtml(sample) +
            " along chromosomes " + EscapeHtml(chromosomes) + "\"></a>\n";
    return html + "</body>\n</html>\n";
}

}  // namespace arraycnv
