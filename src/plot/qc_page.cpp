/*
 * Builds the QC table as one HTML page with its styles and sorting script inside. The column order
 * is worked out once and then used for the header and for each row, which keeps cells under their
 * own heading. Sorting happens later in the browser, where the script moves the finished rows
 * around.
 */
#include "plot/qc_page.h"

#include <algorithm>

#include "plot/sample_page.h"

namespace arraycnv {
namespace {

// Sorts the table body by the clicked column: numbers by value before other texts, a second
// click on the same column reverses the order.
constexpr const char* kSortScript = R"(<script>
function sortBy(th) {
  const table = th.closest('table'), body = table.tBodies[0];
  const column = th.cellIndex, up = th.dataset.order !== 'up';
  for (const other of table.tHead.rows[0].cells) delete other.dataset.order;
  th.dataset.order = up ? 'up' : 'down';
  const key = row => { const t = row.cells[column].textContent, v = Number(t);
                       return t === '' || isNaN(v) ? [1, t] : [0, v]; };
  const rows = Array.from(body.rows);
  rows.sort((a, b) => { const x = key(a), y = key(b);
    const order = x[0] !== y[0] ? x[0] - y[0]
                : typeof x[1] === 'number' ? x[1] - y[1] : x[1].localeCompare(y[1]);
    return x[0] === y[0] && !up ? -order : order; });
  for (const row of rows) body.appendChild(row);
}
</script>
)";

}  // namespace

// Column 0 is taken as the sample ID. The header needs at least that column and each row as many
// cells as the header, since cells are read by header index.
std::string QcPageHtml(const QcTableText& table,
                       const std::map<std::string, std::string>& pageOfSample) {
    // The header's size stands for "no QC column": rows as long as the header then fail the test
    // verdict < row.size(), and none is marked.
    std::size_t verdict = table.header.size();
    for (std::size_t k = 0; k < table.header.size(); ++k)
        if (table.header[k] == "QC") verdict = k;
    // The verdict and the criteria it failed follow the sample, so that a table wider than
    // the window shows them beside the ID rather than past its right edge.
    std::vector<std::size_t> order{0};
    // The outer loop puts QC before failed whichever comes first in the table. The header sample,
    // rate, failed, QC gives the order 0, 3, 2 here and 1 from the loop below.
    for (const char* leading : {"QC", "failed"})
        for (std::size_t k = 1; k < table.header.size(); ++k)
            if (table.header[k] == leading) order.push_back(k);
    // The remaining columns keep their order; the search leaves out those already placed.
    for (std::size_t k = 1; k < table.header.size(); ++k)
        if (std::find(order.begin(), order.end(), k) == order.end()) order.push_back(k);
    // The first column sticks to the left edge when a wide table scrolls. It needs a background of
    // its own, or the cells passing beneath would show through, and the last rule gives failed
    // rows their red back there. The doubled backslashes reach the page as single ones, which CSS
    // reads as character codes for the arrows.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>QC "
        "table</title>\n<style>\nbody { font-family: sans-serif; margin: 1.5em; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #ccc; padding: 0.2em 0.6em; text-align: right; }\n"
        "th { background: #f2f2f2; cursor: pointer; }\n"
        "th[data-order=up]::after { content: ' \\25B2'; }\n"
        "th[data-order=down]::after { content: ' \\25BC'; }\n"
        "tr.fail td { background: #fdecea; }\n"
        "th:first-child, td:first-child { position: sticky; left: 0; background: #fff; }\n"
        "th:first-child { background: #f2f2f2; }\n"
        "tr.fail td:first-child { background: #fdecea; }\n</style>\n" +
        std::string(kSortScript) + "</head>\n<body>\n<h1>QC table</h1>\n" + "<p>" +
        std::to_string(table.rows.size()) +
        " samples; click a column's name to sort by it.</p>\n<table>\n<thead><tr>";
    // The script finds the column by the clicked cell's position on the page, so it works with the
    // changed order. It also relies on the thead and on the first tbody.
    for (const std::size_t k : order)
        html += "<th onclick=\"sortBy(this)\">" + EscapeHtml(table.header[k]) + "</th>";
    html += "</tr></thead>\n<tbody>\n";
    for (const std::vector<std::string>& row : table.rows) {
        const bool failed = verdict < row.size() && row[verdict] == "fail";
        html += failed ? "<tr class=\"fail\">" : "<tr>";
        for (const std::size_t k : order) {
            // end() means "no link", both for the columns after the ID and for a sample without a
            // page.
            const auto page = k == 0 ? pageOfSample.find(row[0]) : pageOfSample.end();
            html += "<td>" +
                    (page != pageOfSample.end() ? "<a href=\"" + EscapeHtml(page->second) + "\">" +
                                                      EscapeHtml(row[k]) + "</a>"
                                                : EscapeHtml(row[k])) +
                    "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n</body>\n</html>\n";
}

}  // namespace arraycnv
