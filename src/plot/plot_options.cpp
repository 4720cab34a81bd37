/*
 * Defines the command line of the plot tool as a table of options whose setters write straight
 * into a PlotOptions. ParsePlotOptions fills a fresh PlotOptions through that table and then
 * checks which options were given. PlotUsage builds the same table over untouched defaults, so
 * parser and help text cannot drift apart. A malformed value is refused by its setter, a missing
 * option by Validate.
 */
#include "plot/plot_options.h"

#include <algorithm>
#include <charconv>

#include "cli/option_binders.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

constexpr const char* kUsage =
    "Usage: arraycnv-plot --samples LIST --map MAP [--results FILE] [options]\n"
    "\n"
    "Draws LRR and BAF against position for each call of a results file (or for one\n"
    "region), as SVG and PNG, with one HTML page per sample (in DIR/samples/) and an\n"
    "index.html.";

// Stores a whole, non-negative number of base pairs.
void SetFlank(std::string_view text, long long& flank) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "10kb" leaves end short of the
    // text and is refused, as is a number too large for long long. The flank is assigned only
    // after these checks, so a bad value leaves the old one in place.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        throw UsageError("--flank needs a number of base pairs, got '" + std::string(text) + "'");
    flank = value;
}

// Stores "child,father,mother": three sample IDs, none empty.
void SetTrio(std::string_view text, std::vector<std::string>& trio) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    // Cuts one ID at each comma; what follows the last comma is added after the loop. "a,b,c"
    // gives a and b here and c below, while "a,b," gives an empty third ID, which is refused.
    for (std::size_t comma; (comma = text.find(',', start)) != std::string_view::npos;
         start = comma + 1)
        ids.emplace_back(text.substr(start, comma - start));
    ids.emplace_back(text.substr(start));
    if (ids.size() != 3 ||
        std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id.empty(); }))
        throw UsageError("--trio needs three sample IDs: child,father,mother, got '" +
                         std::string(text) + "'");
    // Replaces the list instead of appending to it, so it holds exactly three IDs however often
    // the setter runs.
    trio = std::move(ids);
}

void AddInputs(OptionTable& t, PlotOptions& o) {
    t.section("Input");
    t.value("--results", "FILE", "results file of the caller (needed without --region)", nullptr,
            TextInto(o.resultsPath, "--results"));
    t.alias("--results", "-r");
    t.value("--samples", "LIST", "sample list: intensity file path and sample ID per line", nullptr,
            TextInto(o.listPath, "--samples"));
    t.alias("--samples", "-s");
    t.value("--map", "FILE", "marker map the calls were made with", nullptr,
            TextInto(o.mapPath, "--map"));
    t.alias("--map", "-m");
}

void AddPictures(OptionTable& t, PlotOptions& o) {
    t.section("Pictures");
    t.value("--region", "REGION", "draw chr:start-end for every sample instead of each call",
            nullptr, TextInto(o.region, "--region"));
    // Appends, where the other text options overwrite, so that each repeat adds a sample.
    t.value("--sample", "ID", "only this sample (may be repeated)", nullptr,
            [&o](std::string_view id) { o.samples.emplace_back(id); });
    // The first lambda reads minFlank when it is called, so on a default PlotOptions it yields
    // 100000.
    t.value(
        "--flank", "BP", "least context on each side of a call",
        [&o] { return std::to_string(o.minFlank); },
        [&o](std::string_view text) { SetFlank(text, o.minFlank); });
    t.value("--trio", "C,F,M",
            "stack child C and its parents F and M in each picture of C's calls (or of the "
            "region), in DIR/trio_C/, listed on DIR/trio_C.html, which DIR/index.html links",
            nullptr, [&o](std::string_view text) { SetTrio(text, o.trio); });
    t.value("--qc", "FILE", "the caller's QC table (arraycnv --qc), as a sortable page", nullptr,
            TextInto(o.qcPath, "--qc"));
    t.value("--mosaic", "FILE",
            "mosaic table (arraycnv --mosaic): events marked in every picture and overview, "
            "each drawn with its BAF split",
            nullptr, TextInto(o.mosaicPath, "--mosaic"));
    t.value("--out-dir", "DIR", "output folder", ShowText(o.outDir),
            TextInto(o.outDir, "--out-dir"));
    t.alias("--out-dir", "-o");
    t.flag("--help", "this text", [&o] { o.help = true; });
    t.alias("--help", "-h");
    t.flag("--version", "the version", [&o] { o.version = true; });
}

}  // namespace

OptionTable PlotOptionTable(PlotOptions& options) {
    OptionTable table;
    AddInputs(table, options);
    AddPictures(table, options);
    return table;
}

// The order of the checks decides which fault is named: with nothing given at all, it is
// --samples. Giving both --results and --region passes.
void Validate(const PlotOptions& o) {
    if (o.listPath.empty()) throw UsageError("--samples is required");
    if (o.mapPath.empty()) throw UsageError("--map is required");
    if (o.resultsPath.empty() && o.region.empty())
        throw UsageError("give --results, --region or both");
}

PlotOptions ParsePlotOptions(int argc, const char* const* argv) {
    PlotOptions options;
    // Parsing starts at 1 to skip the program name. The table refers to options but is a
    // temporary, gone before options is returned.
    PlotOptionTable(options).parse(argc, argv, 1);
    // Skipped for --help and --version, so that either works without the required files.
    if (!options.help && !options.version) Validate(options);
    return options;
}

std::string PlotUsage() {
    // Must live until help has built its text, because the table holds references to it.
    PlotOptions defaults;
    return PlotOptionTable(defaults).help(kUsage);
}

}  // namespace arraycnv
