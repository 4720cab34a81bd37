#include "plot/plot_command.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "plot/call_figure.h"
#include "plot/genome_overview.h"
#include "plot/plot_inputs.h"
#include "plot/qc_page.h"
#include "plot/sample_page.h"
#include "plot/sample_signals.h"
#include "store/chromosome_name.h"
#include "store/input_error.h"
#include "store/intensity.h"
#include "store/reference_manifest.h"
#include "store/results_file.h"

namespace arraycnv {
namespace {

// A file-name stem for a sample ID: characters other than letters, digits, '.', '-' and '_'
// become '_', so no ID can name a path outside the output folder. IDs that differ only in
// such characters ("A&B", "A_B") would share a stem and overwrite each other's pictures, and a
// sample named "index" would lose its page to index.html: a stem already in used gets "-2",
// "-3", ... appended.
std::string StemOf(const std::string& id, std::unordered_set<std::string>& used) {
    std::string stem = id;
    for (char& c : stem) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    if (stem.empty() || stem.front() == '.') stem.insert(0, "_");
    std::string unique = stem;
    for (int n = 2; !used.insert(unique).second; ++n) unique = stem + "-" + std::to_string(n);
    return unique;
}

// 1234567 as "1,234,567".
std::string Grouped(long long value) {
    const std::string digits = std::to_string(value);
    const std::size_t sign = value < 0 ? 1 : 0;
    std::string grouped = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        if (i > sign && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string RegionText(const GenomeWindow& window) {
    return ChromosomeName(window.chr) + ":" + Grouped(window.start) + "-" +
           Grouped(window.end);
}

std::string ScoreCell(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// ", X, Y" for the sex chromosomes an overview draws.
std::string ShownSexChromosomes(const std::vector<SexChromosomePoints>& shown) {
    std::string text;
    for (const SexChromosomePoints& points : shown) text += ", " + ChromosomeText(points.chr);
    return text;
}

// A window's end beyond any chromosome.
constexpr long long kWholeChromosome = 1LL << 40;

GenomeWindow IntervalOf(const ResultRow& row) {
    return GenomeWindow{row.chr, row.startPosition, row.endPosition};
}

// The calls of one sample that reach into window, for shading.
std::vector<ShadedCall> CallsIn(const std::vector<const ResultRow*>& calls,
                                const GenomeWindow& window) {
    std::vector<ShadedCall> shaded;
    for (const ResultRow* row : calls)
        if (row->chr == window.chr && row->endPosition >= window.start &&
            row->startPosition <= window.end)
            shaded.push_back(ShadedCall{IntervalOf(*row), CopyNumberOf(*row)});
    return shaded;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw InputError("Cannot write " + path);
}

void CreateFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error || !std::filesystem::is_directory(path))
        throw InputError("Cannot create output folder " + path);
}

bool ParseCount(const std::string& text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// "C,F,M" into its three non-empty IDs.
bool ParseTrio(const std::string& text, std::vector<std::string>& ids) {
    ids.clear();
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        ids.push_back(text.substr(start, comma - start));
    ids.push_back(text.substr(start));
    return ids.size() == 3 && std::none_of(ids.begin(), ids.end(), [](const std::string& id) { return id.empty(); });
}

// The trio mode of RunPlot; store holds the marker map and receives each sample's signal.
int RunTrioPlot(const PlotOptions& options, Intensity& store, SampleSignals& signals,
                const std::vector<ListedSample>& listed, const std::vector<ResultRow>& rows) {
    const bool regionMode = !options.region.empty();
    const std::string& child = options.trio[0];
    std::vector<std::vector<const ResultRow*>> callsOf(3);
    for (const ResultRow& row : rows)
        for (std::size_t k = 0; k < 3; ++k)
            if (row.sample == options.trio[k]) callsOf[k].push_back(&row);
    // Each sample's signal, read once, kept as the points of every window drawn.
    std::vector<GenomeWindow> shown, windows;
    if (regionMode) {
        windows.push_back(ParseRegion(options.region, store.autosomes));
        shown.push_back(windows.back());
    } else {
        if (callsOf[0].empty()) throw InputError("Sample " + child + " has no call in " + options.resultsPath);
        for (const ResultRow* row : callsOf[0]) {
            shown.push_back(IntervalOf(*row));
            windows.push_back(ContextWindow(shown.back(), options.minFlank));
        }
    }
    static const char* const kRoles[] = {"child", "father", "mother"};
    std::vector<std::vector<SignalPoints>> points(windows.size(), std::vector<SignalPoints>(3));
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string& id = options.trio[k];
        const auto listedSample = std::find_if(listed.begin(), listed.end(),
                                               [&](const ListedSample& s) { return s.id == id; });
        if (listedSample == listed.end())
            throw InputError("Sample " + id + " of --trio is not in the sample list " + options.listPath);
        signals.read(store, listedSample->path, id);
        for (std::size_t w = 0; w < windows.size(); ++w) points[w][k] = signals.pointsIn(store, windows[w]);
    }
    std::unordered_set<std::string> used;
    const std::string folder = "trio_" + StemOf(child, used);
    CreateFolder(options.outDir + "/" + folder);
    for (std::size_t w = 0; w < windows.size(); ++w) {
        std::vector<FigureSpec> specs;
        for (std::size_t k = 0; k < 3; ++k) {
            std::string title = std::string(kRoles[k]) + " " + options.trio[k] + "   " + RegionText(shown[w]);
            if (!regionMode && k == 0)
                title += "   CN " + std::to_string(CopyNumberOf(*callsOf[0][w])) + "   " +
                         std::to_string(callsOf[0][w]->markerCount) + " markers";
            specs.push_back(FigureSpec{title, windows[w], CallsIn(callsOf[k], windows[w])});
        }
        const std::string name = (regionMode ? std::string("region") : "call" + std::to_string(w + 1)) +
                                 "_" + ChromosomeName(shown[w].chr) + "_" +
                                 std::to_string(shown[w].start) + "_" + std::to_string(shown[w].end);
        const std::string base = options.outDir + "/" + folder + "/" + name;
        WriteStackedFigures(specs, points[w], base + ".svg", base + ".png");
    }
    return static_cast<int>(windows.size());
}

}  // namespace

std::string PlotUsage() {
    const PlotOptions defaults;
    return "Usage: arraycnv-plot --samples LIST --map MAP [--results FILE] [options]\n"
           "\n"
           "Draws LRR and BAF against position for each call of a results file (or for one\n"
           "region), as SVG and PNG, with one HTML page per sample and an index.html.\n"
           "\n"
           "Input:\n"
           "  -r, --results FILE   results file of the caller (needed without --region)\n"
           "  -s, --samples LIST   sample list: intensity file path and sample ID per line\n"
           "  -m, --map FILE       marker map the calls were made with\n"
           "\n"
           "Pictures:\n"
           "      --region REGION  draw chr:start-end for every sample instead of each call\n"
           "      --sample ID      only this sample (may be repeated)\n"
           "      --flank BP       least context on each side of a call [" +
           std::to_string(defaults.minFlank) +
           "]\n"
           "      --trio C,F,M     stack child C and its parents F and M in each picture of\n"
           "                       C's calls (or of the region), in DIR/trio_C/\n"
           "      --qc FILE        the caller's QC table (arraycnv --qc), as a sortable page\n"
           "  -o, --out-dir DIR    output folder [" + defaults.outDir + "]\n"
           "  -h, --help           this text\n"
           "      --version        the version\n";
}

std::string ParsePlotOptions(const std::vector<std::string>& args, PlotOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            return "";
        }
        if (arg == "--version") {
            options.version = true;
            return "";
        }
        if (i + 1 == args.size()) return "option " + arg + " needs a value";
        const std::string& value = args[++i];
        if (arg == "-r" || arg == "--results") options.resultsPath = value;
        else if (arg == "-s" || arg == "--samples") options.listPath = value;
        else if (arg == "-m" || arg == "--map") options.mapPath = value;
        else if (arg == "-o" || arg == "--out-dir") options.outDir = value;
        else if (arg == "--region") options.region = value;
        else if (arg == "--sample") options.samples.push_back(value);
        else if (arg == "--trio") {
            if (!ParseTrio(value, options.trio))
                return "--trio needs three sample IDs: child,father,mother, got '" + value + "'";
        }
        else if (arg == "--qc") options.qcPath = value;
        else if (arg == "--flank") {
            if (!ParseCount(value, options.minFlank))
                return "--flank needs a number of base pairs, got '" + value + "'";
        } else {
            return "unknown option " + arg;
        }
    }
    if (options.listPath.empty()) return "--samples is required";
    if (options.mapPath.empty()) return "--map is required";
    if (options.resultsPath.empty() && options.region.empty())
        return "give --results, --region or both";
    return "";
}

int RunPlot(const PlotOptions& options) {
    // Pictures are drawn only inside this call, so the font caches can go when it returns or
    // throws.
    struct CachesReleaser {
        ~CachesReleaser() { ReleaseDrawingCaches(); }
    } releaser;
    const bool regionMode = !options.region.empty();
    Intensity store;
    const MapReading reading = ReadMapByManifest(store, options.mapPath);
    const GenomeWindow region =
        regionMode ? ParseRegion(options.region, reading.autosomes) : GenomeWindow{};
    std::cerr << std::endl;
    const std::vector<ListedSample> listed = ReadListedSamples(options.listPath);
    std::vector<ResultRow> rows =
        options.resultsPath.empty() ? std::vector<ResultRow>{} : ReadResultsFile(options.resultsPath);
    // X and Y are drawn from the markers kept beside the map; a map without them has no
    // signal to draw such calls on.
    SampleSignals signals(options.mapPath);
    if (regionMode && IsSexChromosome(region.chr) && !signals.hasSexChromosomes())
        throw InputError("Region " + options.region + ": the map has no X and Y markers beside it (" +
                         SexChromosomeMapPath(options.mapPath) + ")");
    if (!signals.hasSexChromosomes())
        if (const auto skipped = std::erase_if(rows, [](const ResultRow& row) { return IsSexChromosome(row.chr); }))
            std::cerr << "arraycnv-plot: " << skipped << (skipped == 1 ? " call" : " calls")
                      << " on chromosome X or Y skipped: the map has no X and Y markers beside it ("
                      << SexChromosomeMapPath(options.mapPath) << ")" << std::endl;
    if (!options.trio.empty()) {
        CreateFolder(options.outDir);
        return RunTrioPlot(options, store, signals, listed, rows);
    }
    const QcTableText qc = options.qcPath.empty() ? QcTableText{} : ReadQcTableText(options.qcPath);

    // Samples in the order of the results file (calls) or of the sample list (region).
    std::vector<std::string> order;
    std::unordered_map<std::string, std::vector<const ResultRow*>> callsOf;
    for (const ResultRow& row : rows) {
        auto [it, added] = callsOf.try_emplace(row.sample);
        if (added && !regionMode) order.push_back(row.sample);
        it->second.push_back(&row);
    }
    if (regionMode)
        for (const ListedSample& sample : listed) order.push_back(sample.id);
    if (!options.samples.empty()) {
        for (const std::string& wanted : options.samples)
            if (std::find(order.begin(), order.end(), wanted) == order.end())
                throw InputError("Sample " + wanted + (regionMode ? " is not in the sample list "
                                                                  : " has no call in ") +
                                 (regionMode ? options.listPath : options.resultsPath));
        std::erase_if(order, [&](const std::string& id) {
            return std::find(options.samples.begin(), options.samples.end(), id) ==
                   options.samples.end();
        });
    }

    CreateFolder(options.outDir);
    std::vector<SamplePage> pages;
    std::vector<std::string> pageFiles;
    int pictures = 0;
    std::unordered_set<std::string> usedStems{"index"};
    for (const std::string& id : order) {
        const auto listedSample = std::find_if(listed.begin(), listed.end(),
                                               [&](const ListedSample& s) { return s.id == id; });
        if (listedSample == listed.end())
            throw InputError("Sample " + id + " of " + options.resultsPath +
                             " is not in the sample list " + options.listPath);
        signals.read(store, listedSample->path, id);
        const std::string stem = StemOf(id, usedStems);
        CreateFolder(options.outDir + "/" + stem);
        const std::vector<const ResultRow*>& calls = callsOf[id];

        SamplePage page;
        page.sample = id;
        std::vector<std::pair<FigureSpec, GenomeWindow>> figures;  // spec, and the call shown
        if (regionMode) {
            page.columns = {"Region", "Calls shaded", "Markers shown"};
            FigureSpec spec{id + "   " + RegionText(region), region, CallsIn(calls, region)};
            figures.emplace_back(std::move(spec), region);
        } else {
            page.columns = {"Region", "CN", "Markers", "Length (bp)", "Score", "P-value",
                            "First marker", "Last marker"};
            for (const ResultRow* row : calls) {
                const GenomeWindow call = IntervalOf(*row);
                const GenomeWindow window = ContextWindow(call, options.minFlank);
                const std::string title = id + "   " + RegionText(call) + "   CN " +
                                          std::to_string(CopyNumberOf(*row)) + "   " +
                                          std::to_string(row->markerCount) + " markers   score " +
                                          ScoreCell(row->secondScore);
                figures.emplace_back(FigureSpec{title, window, CallsIn(calls, window)}, call);
            }
        }
        for (std::size_t k = 0; k < figures.size(); ++k) {
            const auto& [spec, shown] = figures[k];
            const SignalPoints points = signals.pointsIn(store, spec.window);
            const std::string name = (regionMode ? std::string("region") : "call" + std::to_string(k + 1)) +
                                     "_" + ChromosomeName(shown.chr) + "_" +
                                     std::to_string(shown.start) + "_" + std::to_string(shown.end);
            PageRow pageRow;
            pageRow.svgFile = stem + "/" + name + ".svg";
            pageRow.pngFile = stem + "/" + name + ".png";
            WriteCallFigure(spec, points, options.outDir + "/" + pageRow.svgFile,
                            options.outDir + "/" + pageRow.pngFile);
            if (regionMode) {
                pageRow.cells = {RegionText(shown), std::to_string(spec.calls.size()),
                                 std::to_string(points.position.size())};
            } else {
                const ResultRow& row = *calls[k];
                pageRow.cells = {RegionText(shown), std::to_string(CopyNumberOf(row)),
                                 std::to_string(row.markerCount), Grouped(row.lengthBp),
                                 ScoreCell(row.secondScore), row.pValueText, row.firstName,
                                 row.lastName};
            }
            page.rows.push_back(std::move(pageRow));
            ++pictures;
        }
        std::vector<ShadedCall> allCalls;
        for (const ResultRow* row : calls) allCalls.push_back(ShadedCall{IntervalOf(*row), CopyNumberOf(*row)});
        std::vector<SexChromosomePoints> sexChromosomes;
        for (const int chr : {kChromosomeX, kChromosomeY}) {
            SexChromosomePoints whole{chr, signals.pointsIn(store, GenomeWindow{chr, 0, kWholeChromosome})};
            if (!whole.points.position.empty()) sexChromosomes.push_back(std::move(whole));
        }
        const std::string chromosomes =
            "1-" + std::to_string(store.autosomes) + ShownSexChromosomes(sexChromosomes);
        WriteGenomeOverview(store, allCalls,
                            id + "   chromosomes " + chromosomes + "   " +
                                std::to_string(calls.size()) + " calls",
                            options.outDir + "/" + stem + "/genome.svg",
                            options.outDir + "/" + stem + "/genome.png", sexChromosomes);
        WriteText(options.outDir + "/" + stem + "/genome.html",
                  OverviewPageHtml(id, "genome.png", "genome.svg", "../" + stem + ".html",
                                   chromosomes));
        page.overviewPage = stem + "/genome.html";
        pageFiles.push_back(stem + ".html");
        WriteText(options.outDir + "/" + pageFiles.back(), SamplePageHtml(page));
        std::cerr << "Sample " << id << ": " << page.rows.size() << " pictures" << std::endl;
        pages.push_back(std::move(page));
    }
    std::string qcPage;
    if (!options.qcPath.empty()) {
        std::map<std::string, std::string> pageOfSample;
        for (std::size_t i = 0; i < pages.size(); ++i) pageOfSample.emplace(pages[i].sample, pageFiles[i]);
        qcPage = "qc.html";
        WriteText(options.outDir + "/" + qcPage, QcPageHtml(qc, pageOfSample));
    }
    WriteText(options.outDir + "/index.html", IndexPageHtml(pages, pageFiles, qcPage));
    return pictures;
}

}  // namespace arraycnv
