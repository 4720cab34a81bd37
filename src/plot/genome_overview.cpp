#include "plot/genome_overview.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "plot/drawing.h"
#include "store/chromosome_number.h"
#include "store/missing_lrr.h"

namespace arraycnv {
namespace {

constexpr double kLeft = 70, kRight = 20, kTop = 44, kBottom = 40, kPanelGap = 24;
constexpr double kChromosomeGap = 4;
constexpr double kPointSize = 2.0;
// A call of a few kilobases spans a fraction of a pixel of the genome: its band is widened to
// this about its middle, so that every call shows.
constexpr double kLeastBandWidth = 5.0;

// Where each chromosome lies across the picture: its left edge and pixels per base pair.
// Slots 1..A are the autosomes, A + 1 and A + 2 the X and Y columns.
struct GenomeAxis {
    explicit GenomeAxis(int autosomes)
        : autosomes(autosomes),
          left(static_cast<std::size_t>(autosomes) + 3),
          scale(left.size()),
          width(left.size()) {}
    int autosomes;
    std::vector<double> left, scale, width;

    int slot(int chr) const {
        return chr == kChromosomeX ? autosomes + 1 : chr == kChromosomeY ? autosomes + 2 : chr;
    }
    double x(int chr, long long position) const {
        const int c = slot(chr);
        return left[c] + scale[c] * static_cast<double>(position);
    }
};

// The last position of each column: the autosomes' from the store, X's and Y's from their
// markers; 0 for a column without markers.
std::vector<long long> ColumnEnds(const Intensity& store,
                                  const std::vector<SexChromosomePoints>& extra,
                                  const GenomeAxis& axis) {
    std::vector<long long> end(axis.left.size(), 0);
    for (int c = 1; c <= store.autosomes; ++c)
        if (store.markerCount[c] > 0) end[c] = store.markerPosition[c][store.markerCount[c] - 1];
    for (const SexChromosomePoints& points : extra)
        for (const long long position : points.points.position)
            end[axis.slot(points.chr)] = std::max(end[axis.slot(points.chr)], position);
    return end;
}

GenomeAxis AxisOf(const Intensity& store, const std::vector<SexChromosomePoints>& extra) {
    GenomeAxis axis(store.autosomes);
    const std::vector<long long> end = ColumnEnds(store, extra, axis);
    double total = 0.0;
    int shown = 0;
    for (std::size_t c = 1; c < end.size(); ++c)
        if (end[c] > 0 || (static_cast<int>(c) <= store.autosomes && store.markerCount[c] > 0)) {
            total += static_cast<double>(end[c]);
            ++shown;
        }
    const double usable = kOverviewWidth - kLeft - kRight - kChromosomeGap * std::max(0, shown - 1);
    double x = kLeft;
    for (std::size_t c = 1; c < end.size(); ++c) {
        axis.left[c] = x;
        const bool held = static_cast<int>(c) <= store.autosomes ? store.markerCount[c] > 0
                                                                 : end[c] > 0;
        if (!held || total <= 0.0) continue;
        const double span = static_cast<double>(std::max<long long>(1, end[c]));
        axis.width[c] = usable * span / total;
        axis.scale[c] = axis.width[c] / span;
        x += axis.width[c] + kChromosomeGap;
    }
    return axis;
}

// The two panels' backgrounds: a light stripe over every other chromosome.
void DrawStripes(cairo_t* cr, const Intensity& store, const GenomeAxis& axis, const Panel& lrr,
                 const Panel& baf) {
    for (int c = 2; c < static_cast<int>(axis.left.size()); c += 2) {
        if (c > store.autosomes && axis.width[c] <= 0.0) continue;  // X or Y not drawn
        Colour(cr, 0xf4f4f4);
        for (const Panel* panel : {&lrr, &baf})
            cairo_rectangle(cr, axis.left[c], panel->top, axis.width[c], panel->height);
        cairo_fill(cr);
    }
}

// A band of its copy number's colour across both panels for each call.
void DrawCallBands(cairo_t* cr, const std::vector<ShadedCall>& calls, const GenomeAxis& axis,
                   const Panel& lrr, const Panel& baf) {
    for (const ShadedCall& call : calls) {
        const int c = call.interval.chr;
        const int slot = axis.slot(c);
        // No column of the overview (X or Y without their markers drawn, or beyond the map).
        if (slot < 1 || slot >= static_cast<int>(axis.left.size()) || axis.width[slot] <= 0.0)
            continue;
        const double x0 = axis.x(c, call.interval.start), x1 = axis.x(c, call.interval.end);
        const double width = std::max(kLeastBandWidth, x1 - x0);
        const double left = (x0 + x1) / 2 - width / 2;
        Colour(cr, CallColour(call.copyNumber), 0.35);
        for (const Panel* panel : {&lrr, &baf})
            cairo_rectangle(cr, left, panel->top, width, panel->height);
        cairo_fill(cr);
    }
}

// Each mosaic event's marks over its span of the overview (events of no column left out).
void DrawMosaicMarks(cairo_t* cr, const std::vector<MosaicMark>& mosaic, const GenomeAxis& axis,
                     const Panel& lrr, const Panel& baf) {
    for (const MosaicMark& mark : mosaic) {
        const int c = mark.interval.chr;
        const int slot = axis.slot(c);
        if (slot < 1 || slot >= static_cast<int>(axis.left.size()) || axis.width[slot] <= 0.0)
            continue;
        DrawMosaicMark(cr, mark, axis.x(c, mark.interval.start), axis.x(c, mark.interval.end), lrr,
                       baf);
    }
}

// Every how many markers with a signal one is drawn, so that at most kOverviewMostPoints are.
int PointStride(const Intensity& store, const std::vector<SexChromosomePoints>& extra) {
    int withSignal = 0;
    for (int g = 0; g < store.markerTotal(); ++g) withSignal += IsGoodLrr(store.LRR[g]);
    for (const SexChromosomePoints& points : extra)
        withSignal += static_cast<int>(points.points.position.size());
    return std::max(1, (withSignal + kOverviewMostPoints - 1) / kOverviewMostPoints);
}

// Every stride-th marker with a signal as a point of panel (LRR, or BAF when !isLrr), in rgb,
// and a clip mark on each point beyond the panel's range.
void DrawPoints(cairo_t* cr, const Intensity& store, const std::vector<SexChromosomePoints>& extra,
                const GenomeAxis& axis, const Panel& panel, int rgb, bool isLrr, int stride) {
    std::vector<std::pair<double, double>> clipped;  // x and value of points beyond the range
    const auto addPoint = [&](double x, double value) {
        // Squares, not circles: a circle takes a curve per quarter in the SVG.
        cairo_rectangle(cr, x - kPointSize / 2, panel.y(value) - kPointSize / 2, kPointSize,
                        kPointSize);
        if (panel.clips(value)) clipped.emplace_back(x, value);
    };
    Colour(cr, rgb, 0.6);
    int seen = 0;
    for (int c = 1; c <= store.autosomes; ++c)
        for (int i = 0; i < store.markerCount[c]; ++i) {
            const int g = store.chrStart[c] + i;
            if (!IsGoodLrr(store.LRR[g]) || seen++ % stride != 0) continue;
            addPoint(axis.x(c, store.markerPosition[c][i]), isLrr ? store.LRR[g] : store.BAF[g]);
        }
    for (const SexChromosomePoints& points : extra)
        for (std::size_t i = 0; i < points.points.position.size(); ++i) {
            if (seen++ % stride != 0) continue;
            addPoint(axis.x(points.chr, points.points.position[i]),
                     isLrr ? points.points.lrr[i] : points.points.baf[i]);
        }
    cairo_fill(cr);
    Colour(cr, kClipMarkColour);
    for (const auto& [x, value] : clipped) AddClipMark(cr, panel, x, value);
    cairo_fill(cr);
}

// The chromosome names under the BAF panel (where a column is wide enough), the axis title
// and the legend.
void DrawChromosomeAxis(cairo_t* cr, const Intensity& store, const GenomeAxis& axis,
                        const Panel& baf, double right) {
    Colour(cr, 0x333333);
    for (int c = 1; c < static_cast<int>(axis.left.size()); ++c)
        if (axis.width[c] >= 10)
            Text(cr, axis.left[c] + axis.width[c] / 2, baf.top + baf.height + 16,
                 c <= store.autosomes ? std::to_string(c) : (c == store.autosomes + 1 ? "X" : "Y"),
                 10, 0.5);
    Text(cr, (kLeft + right) / 2, baf.top + baf.height + 34, "Chromosome", 12, 0.5);
    DrawCallLegend(cr, kLeft, baf.top + baf.height + 34);
}

void Draw(cairo_t* cr, const Intensity& store, const std::vector<ShadedCall>& calls,
          const std::string& title, const std::vector<SexChromosomePoints>& extra,
          const std::vector<MosaicMark>& mosaic) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Colour(cr, 0xffffff);
    cairo_paint(cr);
    const double panelHeight = (kOverviewHeight - kTop - kBottom - kPanelGap) / 2;
    const Panel lrr{kTop, panelHeight, kLrrMin, kLrrMax};
    const Panel baf{kTop + panelHeight + kPanelGap, panelHeight, kBafMin, kBafMax};
    const GenomeAxis axis = AxisOf(store, extra);
    const double right = kOverviewWidth - kRight;

    DrawStripes(cr, store, axis, lrr, baf);
    DrawCallBands(cr, calls, axis, lrr, baf);
    DrawPanelFrame(cr, lrr, kLeft, right - kLeft, "Log R Ratio", {-2.0, -1.0, 0.0, 1.0});
    DrawPanelFrame(cr, baf, kLeft, right - kLeft, "B Allele Freq", {0.0, 0.25, 0.5, 0.75, 1.0});
    const int stride = PointStride(store, extra);
    DrawPoints(cr, store, extra, axis, lrr, 0x7b241c, true, stride);
    DrawPoints(cr, store, extra, axis, baf, 0x1b4f72, false, stride);
    DrawMosaicMarks(cr, mosaic, axis, lrr, baf);
    DrawChromosomeAxis(cr, store, axis, baf, right);
    if (!mosaic.empty()) DrawMosaicLegend(cr, right, baf.top + baf.height + 34);
    Colour(cr, 0x111111);
    Text(cr, kLeft, 26, title, 15, 0.0);
}

}  // namespace

std::string OverviewChromosomes(const Intensity& store,
                                const std::vector<SexChromosomePoints>& extra) {
    std::string text;
    const auto add = [&](const std::string& item) { text += (text.empty() ? "" : ", ") + item; };
    for (int c = 1; c <= store.autosomes; ++c) {
        if (store.markerCount[c] == 0) continue;
        const int first = c;
        while (c < store.autosomes && store.markerCount[c + 1] > 0) ++c;
        add(c == first ? std::to_string(c) : std::to_string(first) + "-" + std::to_string(c));
    }
    for (const SexChromosomePoints& points : extra) add(ChromosomeText(points.chr));
    return text;
}

void WriteGenomeOverview(const Intensity& store, const std::vector<ShadedCall>& calls,
                         const std::string& title, const std::string& svgPath,
                         const std::string& pngPath, const std::vector<SexChromosomePoints>& extra,
                         const std::vector<MosaicMark>& mosaic) {
    WriteSvgAndPng(
        kOverviewWidth, kOverviewHeight,
        [&](cairo_t* cr) { Draw(cr, store, calls, title, extra, mosaic); }, svgPath, pngPath);
}

}  // namespace arraycnv
