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

// Sample pages and their picture folders lie in this folder of the output, apart from the
// index, the QC page and the trios' pages, so that no sample ID names one of those.
constexpr const char* kSamplesFolder = "samples";

// A file-name stem for a sample ID: characters other than letters, digits, '.', '-' and '_'
// become '_', so no ID can name a path outside the output folder. IDs that differ only in
// such characters ("A&B", "A_B") would share a stem and overwrite each other's pictures: a
// stem already in use gets "-2", "-3", ... appended.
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

// The file name, without extension, of picture k (from 0) of count: "call7_chr3_100_200",
// or "region_chr3_100_200". Numbers take the width of the largest (call01 .. call12), so that
// the files sort in the order of the calls.
std::string PictureName(bool regionMode, std::size_t k, std::size_t count, const GenomeWindow& shown) {
    std::string number = std::to_string(k + 1);
    number.insert(0, std::to_string(count).size() - number.size(), '0');
    return (regionMode ? std::string("region") : "call" + number) + "_" + ChromosomeName(shown.chr) + "_" +
           std::to_string(shown.start) + "_" + std::to_string(shown.end);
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

// The whole file at path; InputError naming it when it cannot be read.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) throw InputError("Cannot read " + path);
    return text;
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

// The trios' pages in folder (trio_<child>.html), by file name, each shown by its child's stem.
std::vector<PageLink> TrioPagesIn(const std::string& folder) {
    std::vector<PageLink> pages;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 10 && name.starts_with("trio_") && name.ends_with(".html") &&
            entry.is_regular_file(error))
            pages.push_back(PageLink{name, name.substr(5, name.size() - 10)});
    }
    std::sort(pages.begin(), pages.end(),
              [](const PageLink& a, const PageLink& b) { return a.file < b.file; });
    return pages;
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
    SamplePage page;
    page.sample = child;
    page.heading = "Trio: child " + child + ", father " + options.trio[1] + ", mother " + options.trio[2];
    page.pictureHeight = 3 * kFigureHeight;
    page.columns = regionMode ? std::vector<std::string>{"Region"}
                              : std::vector<std::string>{"Region", "CN", "Markers"};
    for (std::size_t w = 0; w < windows.size(); ++w) {
        std::vector<FigureSpec> specs;
        for (std::size_t k = 0; k < 3; ++k) {
            std::string title = std::string(kRoles[k]) + " " + options.trio[k] + "   " + RegionText(shown[w]);
            if (!regionMode && k == 0)
                title += "   CN " + std::to_string(CopyNumberOf(*callsOf[0][w])) + "   " +
                         std::to_string(callsOf[0][w]->markerCount) + " markers";
            specs.push_back(FigureSpec{title, windows[w], CallsIn(callsOf[k], windows[w])});
        }
        PageRow row;
        const std::string name = folder + "/" + PictureName(regionMode, w, windows.size(), shown[w]);
        row.svgFile = name + ".svg";
        row.pngFile = name + ".png";
        WriteStackedFigures(specs, points[w], options.outDir + "/" + row.svgFile,
                            options.outDir + "/" + row.pngFile);
        row.cells = {RegionText(shown[w])};
        if (!regionMode)
            row.cells.insert(row.cells.end(), {std::to_string(CopyNumberOf(*callsOf[0][w])),
                                               std::to_string(callsOf[0][w]->markerCount)});
        page.rows.push_back(std::move(row));
    }
    WriteText(options.outDir + "/" + folder + ".html", SamplePageHtml(page));
    // The index keeps the samples an earlier run of this folder listed.
    const std::string indexPath = options.outDir + "/index.html";
    const std::vector<PageLink> trios = TrioPagesIn(options.outDir);
    std::string index = std::filesystem::exists(indexPath) ? IndexWithTrios(ReadText(indexPath), trios) : "";
    WriteText(indexPath, index.empty() ? IndexPageHtml({}, {}, "", trios) : index);
    return static_cast<int>(windows.size());
}

}  // namespace

std::string PlotUsage() {
    const PlotOptions defaults;
    return "Usage: arraycnv-plot --samples LIST --map MAP [--results FILE] [options]\n"
           "\n"
           "Draws LRR and BAF against position for each call of a results file (or for one\n"
           "region), as SVG and PNG, with one HTML page per sample (in DIR/samples/) and an\n"
           "index.html.\n"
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
           "                       C's calls (or of the region), in DIR/trio_C/, listed on\n"
           "                       DIR/trio_C.html, which DIR/index.html links\n"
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
    const std::string samplesDir = options.outDir + "/" + kSamplesFolder;
    std::vector<SamplePage> pages;
    std::vector<std::string> pageFiles;
    int pictures = 0;
    std::unordered_set<std::string> usedStems;
    for (const std::string& id : order) {
        const auto listedSample = std::find_if(listed.begin(), listed.end(),
                                               [&](const ListedSample& s) { return s.id == id; });
        if (listedSample == listed.end())
            throw InputError("Sample " + id + " of " + options.resultsPath +
                             " is not in the sample list " + options.listPath);
        signals.read(store, listedSample->path, id);
        const std::string stem = StemOf(id, usedStems);
        CreateFolder(samplesDir + "/" + stem);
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
            const std::string name = PictureName(regionMode, k, figures.size(), shown);
            PageRow pageRow;
            pageRow.svgFile = stem + "/" + name + ".svg";
            pageRow.pngFile = stem + "/" + name + ".png";
            WriteCallFigure(spec, points, samplesDir + "/" + pageRow.svgFile,
                            samplesDir + "/" + pageRow.pngFile);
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
        const std::string chromosomes = OverviewChromosomes(store, sexChromosomes);
        WriteGenomeOverview(store, allCalls,
                            id + "   chromosomes " + chromosomes + "   " +
                                std::to_string(calls.size()) + " calls",
                            samplesDir + "/" + stem + "/genome.svg", samplesDir + "/" + stem + "/genome.png",
                            sexChromosomes);
        WriteText(samplesDir + "/" + stem + "/genome.html",
                  OverviewPageHtml(id, "genome.png", "genome.svg", "../" + stem + ".html",
                                   chromosomes));
        page.overviewPage = stem + "/genome.html";
        pageFiles.push_back(std::string(kSamplesFolder) + "/" + stem + ".html");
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
    WriteText(options.outDir + "/index.html",
              IndexPageHtml(pages, pageFiles, qcPage, TrioPagesIn(options.outDir)));
    return pictures;
}

}  // namespace arraycnv
