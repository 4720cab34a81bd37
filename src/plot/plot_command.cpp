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
#include "text_io/input_error.h"
#include "store/intensity.h"
#include "reference_folder/reference_manifest.h"
#include "formats/results_file.h"
#include "formats/sample_list.h"
#include "mosaic/mosaic_table.h"
#include "store/chromosome_number.h"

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
    return ChromosomeName(window.chr) + ":" + Grouped(window.start) + "-" + Grouped(window.end);
}

std::string ScoreCell(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The file name, without extension, of picture k (from 0) of count: "call7_chr3_100_200",
// or "region_chr3_100_200". Numbers take the width of the largest (call01 .. call12), so that
// the files sort in the order of the calls.
std::string PictureName(bool regionMode, std::size_t k, std::size_t count,
                        const GenomeWindow& shown) {
    std::string number = std::to_string(k + 1);
    number.insert(0, std::to_string(count).size() - number.size(), '0');
    return (regionMode ? std::string("region") : "call" + number) + "_" +
           ChromosomeName(shown.chr) + "_" + std::to_string(shown.start) + "_" +
           std::to_string(shown.end);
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

using MosaicRows = std::vector<const MosaicTableRow*>;

MosaicMark MarkOf(const MosaicTableRow& row) {
    const MosaicEvent& e = row.event;
    return MosaicMark{GenomeWindow{ChromosomeNumberOfLabel(e.chr), e.start, e.end}, e.type, e.bdev};
}

// The mosaic events of one sample that reach into window, for marking.
std::vector<MosaicMark> MarksIn(const MosaicRows& events, const GenomeWindow& window) {
    std::vector<MosaicMark> marks;
    for (const MosaicTableRow* row : events) {
        const MosaicMark mark = MarkOf(*row);
        if (mark.interval.chr == window.chr && mark.interval.end >= window.start &&
            mark.interval.start <= window.end)
            marks.push_back(mark);
    }
    return marks;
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

// The sample listed as id; InputError, naming source (where id came from), when the list
// lacks it.
const SamplePair& ListedSampleOf(const std::vector<SamplePair>& listed, const std::string& id,
                                 const std::string& source, const std::string& listPath) {
    const auto sample = std::find_if(listed.begin(), listed.end(),
                                     [&](const SamplePair& s) { return s.id == id; });
    if (sample == listed.end())
        throw InputError("Sample " + id + " of " + source + " is not in the sample list " +
                         listPath);
    return *sample;
}

// The windows of a trio's pictures: shown (the region, or each of the child's calls) and the
// window drawn around each.
struct TrioWindows {
    std::vector<GenomeWindow> shown, drawn;
};

TrioWindows TrioWindowsOf(const PlotOptions& options, const Intensity& store,
                          const std::vector<const ResultRow*>& childCalls) {
    TrioWindows windows;
    if (!options.region.empty()) {
        windows.drawn.push_back(ParseRegion(options.region, store.autosomes));
        windows.shown.push_back(windows.drawn.back());
        return windows;
    }
    if (childCalls.empty())
        throw InputError("Sample " + options.trio[0] + " has no call in " + options.resultsPath);
    for (const ResultRow* row : childCalls) {
        windows.shown.push_back(IntervalOf(*row));
        windows.drawn.push_back(ContextWindow(windows.shown.back(), options.minFlank));
    }
    return windows;
}

// Each trio member's signal, read once, kept as the points of every window drawn: [window]
// [member].
std::vector<std::vector<SignalPoints>> TrioPoints(const PlotOptions& options, Intensity& store,
                                                  PlottedSignals& signals,
                                                  const std::vector<SamplePair>& listed,
                                                  const std::vector<GenomeWindow>& windows) {
    std::vector<std::vector<SignalPoints>> points(windows.size(), std::vector<SignalPoints>(3));
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string& id = options.trio[k];
        signals.read(store, ListedSampleOf(listed, id, "--trio", options.listPath).path, id);
        for (std::size_t w = 0; w < windows.size(); ++w)
            points[w][k] = signals.pointsIn(store, windows[w]);
    }
    return points;
}

// Draws picture w of a trio (into folder) and returns its row of the trio's page.
PageRow DrawTrioPicture(const PlotOptions& options, const std::string& folder, std::size_t w,
                        const TrioWindows& windows,
                        const std::vector<std::vector<const ResultRow*>>& callsOf,
                        const std::vector<SignalPoints>& points) {
    static const char* const kRoles[] = {"child", "father", "mother"};
    const bool regionMode = !options.region.empty();
    const GenomeWindow& shown = windows.shown[w];
    const GenomeWindow& drawn = windows.drawn[w];
    std::vector<FigureSpec> specs;
    for (std::size_t k = 0; k < 3; ++k) {
        std::string title = std::string(kRoles[k]) + " " + options.trio[k] + "   " +
                            RegionText(shown);
        if (!regionMode && k == 0)
            title += "   CN " + std::to_string(CopyNumberOf(*callsOf[0][w])) + "   " +
                     std::to_string(callsOf[0][w]->markerCount) + " markers";
        specs.push_back(FigureSpec{title, drawn, CallsIn(callsOf[k], drawn)});
    }
    PageRow row;
    const std::string name = folder + "/" + PictureName(regionMode, w, windows.drawn.size(), shown);
    row.svgFile = name + ".svg";
    row.pngFile = name + ".png";
    WriteStackedFigures(specs, points, options.outDir + "/" + row.svgFile,
                        options.outDir + "/" + row.pngFile);
    row.cells = {RegionText(shown)};
    if (!regionMode)
        row.cells.insert(row.cells.end(), {std::to_string(CopyNumberOf(*callsOf[0][w])),
                                           std::to_string(callsOf[0][w]->markerCount)});
    return row;
}

// Links the trios' pages in outDir from its index, which keeps the samples an earlier run of
// this folder listed.
void LinkTrioPages(const std::string& outDir) {
    const std::string indexPath = outDir + "/index.html";
    const std::vector<PageLink> trios = TrioPagesIn(outDir);
    std::string index = std::filesystem::exists(indexPath)
                            ? IndexWithTrios(ReadText(indexPath), trios)
                            : "";
    WriteText(indexPath, index.empty() ? IndexPageHtml({}, {}, "", trios) : index);
}

// The trio mode of RunPlot; store holds the marker map and receives each sample's signal.
int RunTrioPlot(const PlotOptions& options, Intensity& store, PlottedSignals& signals,
                const std::vector<SamplePair>& listed, const std::vector<ResultRow>& rows) {
    const bool regionMode = !options.region.empty();
    const std::string& child = options.trio[0];
    std::vector<std::vector<const ResultRow*>> callsOf(3);
    for (const ResultRow& row : rows)
        for (std::size_t k = 0; k < 3; ++k)
            if (row.sample == options.trio[k]) callsOf[k].push_back(&row);
    const TrioWindows windows = TrioWindowsOf(options, store, callsOf[0]);
    const std::vector<std::vector<SignalPoints>> points = TrioPoints(options, store, signals,
                                                                     listed, windows.drawn);
    std::unordered_set<std::string> used;
    const std::string folder = "trio_" + StemOf(child, used);
    CreateFolder(options.outDir + "/" + folder);
    SamplePage page;
    page.sample = child;
    page.heading = "Trio: child " + child + ", father " + options.trio[1] + ", mother " +
                   options.trio[2];
    page.pictureHeight = 3 * kFigureHeight;
    page.columns = regionMode ? std::vector<std::string>{"Region"}
                              : std::vector<std::string>{"Region", "CN", "Markers"};
    for (std::size_t w = 0; w < windows.drawn.size(); ++w)
        page.rows.push_back(DrawTrioPicture(options, folder, w, windows, callsOf, points[w]));
    WriteText(options.outDir + "/" + folder + ".html", SamplePageHtml(page));
    LinkTrioPages(options.outDir);
    return static_cast<int>(windows.drawn.size());
}

// Drops the calls on X and Y when the map has no X and Y markers beside it (no signal to draw
// them on), saying how many; throws InputError when the region lies there.
void DropCallsWithoutSignal(const PlotOptions& options, const GenomeWindow& region,
                            const PlottedSignals& signals, std::vector<ResultRow>& rows) {
    if (!options.region.empty() && IsSexChromosome(region.chr) && !signals.hasSexChromosomes())
        throw InputError("Region " + options.region +
                         ": the map has no X and Y markers beside it (" +
                         SexChromosomeMapPath(options.mapPath) + ")");
    if (!signals.hasSexChromosomes())
        if (const auto skipped = std::erase_if(
                rows, [](const ResultRow& row) { return IsSexChromosome(row.chr); }))
            std::cerr << "arraycnv-plot: " << skipped << (skipped == 1 ? " call" : " calls")
                      << " on chromosome X or Y skipped: the map has no X and Y markers beside it ("
                      << SexChromosomeMapPath(options.mapPath) << ")" << std::endl;
}

using CallsOfSample = std::unordered_map<std::string, std::vector<const ResultRow*>>;

// The mosaic table of --mosaic (none without it), without the events that cannot be drawn:
// on a chromosome the plot does not know, or on X and Y where the map has no X and Y markers
// beside it (saying how many).
std::vector<MosaicTableRow> ReadDrawableMosaic(const PlotOptions& options,
                                               const PlottedSignals& signals) {
    if (options.mosaicPath.empty()) return {};
    std::vector<MosaicTableRow> rows = ReadMosaicTable(options.mosaicPath);
    if (const auto skipped = std::erase_if(rows, [&](const MosaicTableRow& row) {
            const int chr = ChromosomeNumberOfLabel(row.event.chr);
            return chr == 0 || (IsSexChromosome(chr) && !signals.hasSexChromosomes());
        }))
        std::cerr << "arraycnv-plot: " << skipped
                  << (skipped == 1 ? " mosaic event" : " mosaic events")
                  << " skipped: on X or Y without X and Y markers beside the map, or on an unknown "
                     "chromosome"
                  << std::endl;
    return rows;
}

// The samples to draw, in the order of the results file (calls) then of the mosaic table
// (samples with events and no call), or of the sample list (region), with their calls and
// mosaic events.
struct SamplesToDraw {
    std::vector<std::string> order;
    CallsOfSample callsOf;
    std::unordered_map<std::string, MosaicRows> mosaicOf;
};

// The samples to draw, only those of --sample where given. Throws InputError when a sample of
// --sample is not among them.
SamplesToDraw ChooseSamples(const PlotOptions& options, const std::vector<SamplePair>& listed,
                            const std::vector<ResultRow>& rows,
                            const std::vector<MosaicTableRow>& mosaic) {
    const bool regionMode = !options.region.empty();
    SamplesToDraw samples;
    std::vector<std::string>& order = samples.order;
    for (const ResultRow& row : rows) {
        auto [it, added] = samples.callsOf.try_emplace(row.sample);
        if (added && !regionMode) order.push_back(row.sample);
        it->second.push_back(&row);
    }
    for (const MosaicTableRow& row : mosaic) {
        auto [it, added] = samples.mosaicOf.try_emplace(row.sample);
        if (added && !regionMode && !samples.callsOf.contains(row.sample))
            order.push_back(row.sample);
        it->second.push_back(&row);
    }
    if (regionMode)
        for (const SamplePair& sample : listed) order.push_back(sample.id);
    if (!options.samples.empty()) {
        for (const std::string& wanted : options.samples)
            if (std::find(order.begin(), order.end(), wanted) == order.end())
                throw InputError("Sample " + wanted +
                                 (regionMode ? " is not in the sample list " : " has no call in ") +
                                 (regionMode ? options.listPath : options.resultsPath));
        std::erase_if(order, [&](const std::string& id) {
            return std::find(options.samples.begin(), options.samples.end(), id) ==
                   options.samples.end();
        });
    }
    return samples;
}

// What drawing each sample's pages shares.
struct PlotRun {
    const PlotOptions& options;
    Intensity& store;  // the marker map, with the signal of the sample being drawn
    PlottedSignals& signals;
    GenomeWindow region;     // --region, in region mode
    std::string samplesDir;  // the folder of the sample pages

    bool regionMode() const { return !options.region.empty(); }
};

// One picture of a sample: what it shows, the interval it is of, and the call or mosaic event
// it is of (neither in region mode).
struct SampleFigure {
    FigureSpec spec;
    GenomeWindow shown;
    const ResultRow* call = nullptr;
    const MosaicTableRow* event = nullptr;
};

// The picture of one mosaic event, with the calls and events around it.
SampleFigure EventFigure(const PlotRun& run, const std::string& id,
                         const std::vector<const ResultRow*>& calls, const MosaicRows& events,
                         const MosaicTableRow& row) {
    const MosaicEvent& e = row.event;
    const GenomeWindow interval = MarkOf(row).interval;
    const GenomeWindow window = ContextWindow(interval, run.options.minFlank);
    char figures[96];
    std::snprintf(figures, sizeof figures, "   mosaic %s   cell fraction %.3f   BAF 0.5 +- %.4f",
                  MosaicTypeName(e.type), e.cellFraction, e.bdev);
    FigureSpec spec{id + "   " + RegionText(interval) + figures, window, CallsIn(calls, window),
                    MarksIn(events, window)};
    return SampleFigure{std::move(spec), interval, nullptr, &row};
}

// A sample's figures: the region, or each of calls then each of events.
std::vector<SampleFigure> SampleFigures(const PlotRun& run, const std::string& id,
                                        const std::vector<const ResultRow*>& calls,
                                        const MosaicRows& events) {
    std::vector<SampleFigure> figures;
    if (run.regionMode()) {
        FigureSpec spec{id + "   " + RegionText(run.region), run.region, CallsIn(calls, run.region),
                        MarksIn(events, run.region)};
        figures.push_back(SampleFigure{std::move(spec), run.region});
        return figures;
    }
    for (const ResultRow* row : calls) {
        const GenomeWindow call = IntervalOf(*row);
        const GenomeWindow window = ContextWindow(call, run.options.minFlank);
        const std::string title = id + "   " + RegionText(call) + "   CN " +
                                  std::to_string(CopyNumberOf(*row)) + "   " +
                                  std::to_string(row->markerCount) + " markers   score " +
                                  ScoreCell(row->secondScore);
        figures.push_back(SampleFigure{
            FigureSpec{title, window, CallsIn(calls, window), MarksIn(events, window)}, call, row});
    }
    for (const MosaicTableRow* row : events)
        figures.push_back(EventFigure(run, id, calls, events, *row));
    return figures;
}

// The page row of a mosaic event, in the calls' columns: the type and cell fraction for the
// copy number, the LOD for the score, the false-call rate for the p-value; no marker names.
std::vector<std::string> EventCells(const GenomeWindow& shown, const MosaicEvent& e) {
    char type[64], lod[32], rate[32] = "NA";
    std::snprintf(type, sizeof type, "mosaic %s, CF %.3f", MosaicTypeName(e.type), e.cellFraction);
    std::snprintf(lod, sizeof lod, "LOD %.2f", e.lod);
    if (e.falseCallRate >= 0.0) std::snprintf(rate, sizeof rate, "%.3g", e.falseCallRate);
    return {RegionText(shown),
            type,
            std::to_string(e.markers),
            Grouped(static_cast<long long>(e.end) - e.start + 1),
            lod,
            rate,
            "",
            ""};
}

// The page row of a picture: the region's, the call's or the event's cells.
std::vector<std::string> PictureCells(const SampleFigure& figure, const SignalPoints& points) {
    if (figure.event != nullptr) return EventCells(figure.shown, figure.event->event);
    if (figure.call == nullptr)
        return {RegionText(figure.shown), std::to_string(figure.spec.calls.size()),
                std::to_string(points.position.size())};
    const ResultRow& row = *figure.call;
    return {RegionText(figure.shown),
            std::to_string(CopyNumberOf(row)),
            std::to_string(row.markerCount),
            Grouped(row.lengthBp),
            ScoreCell(row.secondScore),
            row.pValueText,
            row.firstName,
            row.lastName};
}

// Draws a sample's figures into samplesDir/stem, one page row each: calls are call01..,
// events mosaic01.. after them.
void DrawSampleFigures(const PlotRun& run, const std::string& id, const std::string& stem,
                       const std::vector<const ResultRow*>& calls, const MosaicRows& events,
                       SamplePage& page) {
    const std::vector<SampleFigure> figures = SampleFigures(run, id, calls, events);
    for (std::size_t k = 0; k < figures.size(); ++k) {
        const SampleFigure& figure = figures[k];
        const SignalPoints points = run.signals.pointsIn(run.store, figure.spec.window);
        std::string name = figure.event == nullptr
                               ? PictureName(run.regionMode(), k,
                                             run.regionMode() ? 1 : calls.size(), figure.shown)
                               : PictureName(false, k - calls.size(), events.size(), figure.shown);
        if (figure.event != nullptr) name.replace(0, 4, "mosaic");
        PageRow pageRow;
        pageRow.svgFile = stem + "/" + name + ".svg";
        pageRow.pngFile = stem + "/" + name + ".png";
        WriteCallFigure(figure.spec, points, run.samplesDir + "/" + pageRow.svgFile,
                        run.samplesDir + "/" + pageRow.pngFile);
        pageRow.cells = PictureCells(figure, points);
        page.rows.push_back(std::move(pageRow));
    }
}

// Draws a sample's genome overview with all its calls (and mosaic events) into
// samplesDir/stem, with its page; returns that page's path from samplesDir.
std::string DrawGenomeOverview(const PlotRun& run, const std::string& id, const std::string& stem,
                               const std::vector<const ResultRow*>& calls,
                               const MosaicRows& events) {
    std::vector<ShadedCall> allCalls;
    for (const ResultRow* row : calls)
        allCalls.push_back(ShadedCall{IntervalOf(*row), CopyNumberOf(*row)});
    std::vector<MosaicMark> marks;
    for (const MosaicTableRow* row : events) marks.push_back(MarkOf(*row));
    std::vector<SexChromosomePoints> sexChromosomes;
    for (const int chr : {kChromosomeX, kChromosomeY}) {
        SexChromosomePoints whole{
            chr, run.signals.pointsIn(run.store, GenomeWindow{chr, 0, kWholeChromosome})};
        if (!whole.points.position.empty()) sexChromosomes.push_back(std::move(whole));
    }
    const std::string chromosomes = OverviewChromosomes(run.store, sexChromosomes);
    const std::string folder = run.samplesDir + "/" + stem;
    std::string title = id + "   chromosomes " + chromosomes + "   " +
                        std::to_string(calls.size()) + " calls";
    if (!run.options.mosaicPath.empty())
        title += "   " + std::to_string(events.size()) + " mosaic events";
    WriteGenomeOverview(run.store, allCalls, title, folder + "/genome.svg", folder + "/genome.png",
                        sexChromosomes, marks);
    WriteText(folder + "/genome.html", OverviewPageHtml(id, "genome.png", "genome.svg",
                                                        "../" + stem + ".html", chromosomes));
    return stem + "/genome.html";
}

// Draws the pictures of sample id (whose signal store holds) and returns its page.
SamplePage DrawSample(const PlotRun& run, const std::string& id, const std::string& stem,
                      const std::vector<const ResultRow*>& calls, const MosaicRows& events) {
    SamplePage page;
    page.sample = id;
    if (run.regionMode())
        page.columns = {"Region", "Calls shaded", "Markers shown"};
    else
        page.columns = {"Region", "CN",      "Markers",      "Length (bp)",
                        "Score",  "P-value", "First marker", "Last marker"};
    DrawSampleFigures(run, id, stem, calls, events, page);
    page.overviewPage = DrawGenomeOverview(run, id, stem, calls, events);
    return page;
}

// Writes the QC page (with --qc) and the index linking every page.
void WriteIndexPages(const PlotOptions& options, const QcTableText& qc,
                     const std::vector<SamplePage>& pages,
                     const std::vector<std::string>& pageFiles) {
    std::string qcPage;
    if (!options.qcPath.empty()) {
        std::map<std::string, std::string> pageOfSample;
        for (std::size_t i = 0; i < pages.size(); ++i)
            pageOfSample.emplace(pages[i].sample, pageFiles[i]);
        qcPage = "qc.html";
        WriteText(options.outDir + "/" + qcPage, QcPageHtml(qc, pageOfSample));
    }
    WriteText(options.outDir + "/index.html",
              IndexPageHtml(pages, pageFiles, qcPage, TrioPagesIn(options.outDir)));
}

}  // namespace

int RunPlot(const PlotOptions& options) {
    // Pictures are drawn only inside this call, so the font caches can go when it returns or
    // throws.
    struct CachesReleaser {
        ~CachesReleaser() { ReleaseDrawingCaches(); }
    } releaser;
    const bool regionMode = !options.region.empty();
    Intensity store;
    const MapReading reading = ReadMapByManifest(store, options.mapPath);
    const GenomeWindow region = regionMode ? ParseRegion(options.region, reading.autosomes)
                                           : GenomeWindow{};
    std::cerr << std::endl;
    const std::vector<SamplePair> listed = ReadWholeSampleList(options.listPath).pairs;
    std::vector<ResultRow> rows = options.resultsPath.empty()
                                      ? std::vector<ResultRow>{}
                                      : ReadResultsFile(options.resultsPath);
    // X and Y are drawn from the markers kept beside the map.
    PlottedSignals signals(options.mapPath);
    DropCallsWithoutSignal(options, region, signals, rows);
    if (!options.trio.empty()) {
        CreateFolder(options.outDir);
        return RunTrioPlot(options, store, signals, listed, rows);
    }
    const QcTableText qc = options.qcPath.empty() ? QcTableText{} : ReadQcTable(options.qcPath);
    const std::vector<MosaicTableRow> mosaic = ReadDrawableMosaic(options, signals);
    SamplesToDraw samples = ChooseSamples(options, listed, rows, mosaic);

    CreateFolder(options.outDir);
    const PlotRun run{options, store, signals, region, options.outDir + "/" + kSamplesFolder};
    std::vector<SamplePage> pages;
    std::vector<std::string> pageFiles;
    int pictures = 0;
    std::unordered_set<std::string> usedStems;
    for (const std::string& id : samples.order) {
        signals.read(store, ListedSampleOf(listed, id, options.resultsPath, options.listPath).path,
                     id);
        const std::string stem = StemOf(id, usedStems);
        CreateFolder(run.samplesDir + "/" + stem);
        SamplePage page = DrawSample(run, id, stem, samples.callsOf[id], samples.mosaicOf[id]);
        pictures += static_cast<int>(page.rows.size());
        pageFiles.push_back(std::string(kSamplesFolder) + "/" + stem + ".html");
        WriteText(options.outDir + "/" + pageFiles.back(), SamplePageHtml(page));
        std::cerr << "Sample " << id << ": " << page.rows.size() << " pictures" << std::endl;
        pages.push_back(std::move(page));
    }
    WriteIndexPages(options, qc, pages, pageFiles);
    return pictures;
}

}  // namespace arraycnv
