#include "plot/genome_overview.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "plot/drawing.h"

namespace arraycnv {
namespace {

constexpr double kLeft = 70, kRight = 20, kTop = 44, kBottom = 40, kPanelGap = 24;
constexpr double kChromosomeGap = 4;
constexpr double kPointSize = 2.0;
// Values at or below this are the reader's missing-marker code.
constexpr float kMissingLrr = -100.0f;

// Where each chromosome lies across the picture: its left edge and pixels per base pair.
struct GenomeAxis {
    explicit GenomeAxis(int autosomes)
        : left(static_cast<std::size_t>(autosomes) + 1), scale(left.size()), width(left.size()) {}
    std::vector<double> left, scale, width;  // slot c: autosome c

    double x(int chr, long long position) const { return left[chr] + scale[chr] * static_cast<double>(position); }
};

GenomeAxis AxisOf(const Intensity& store) {
    GenomeAxis axis(store.autosomes);
    double total = 0.0;
    int shown = 0;
    for (int c = 1; c <= store.autosomes; ++c)
        if (store.markerCount[c] > 0) {
            total += store.markerPosition[c][store.markerCount[c] - 1];
            ++shown;
        }
    const double usable = kOverviewWidth - kLeft - kRight - kChromosomeGap * std::max(0, shown - 1);
    double x = kLeft;
    for (int c = 1; c <= store.autosomes; ++c) {
        axis.left[c] = x;
        if (store.markerCount[c] == 0 || total <= 0.0) continue;
        const double span = std::max(1, store.markerPosition[c][store.markerCount[c] - 1]);
        axis.width[c] = usable * span / total;
        axis.scale[c] = axis.width[c] / span;
        x += axis.width[c] + kChromosomeGap;
    }
    return axis;
}

void Draw(cairo_t* cr, const Intensity& store, const std::vector<ShadedCall>& calls,
          const std::string& title) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Colour(cr, 0xffffff);
    cairo_paint(cr);
    const double panelHeight = (kOverviewHeight - kTop - kBottom - kPanelGap) / 2;
    const Panel lrr{kTop, panelHeight, kLrrMin, kLrrMax};
    const Panel baf{kTop + panelHeight + kPanelGap, panelHeight, kBafMin, kBafMax};
    const GenomeAxis axis = AxisOf(store);
    const double right = kOverviewWidth - kRight;

    for (int c = 2; c <= store.autosomes; c += 2) {
        Colour(cr, 0xf4f4f4);
        for (const Panel* panel : {&lrr, &baf})
            cairo_rectangle(cr, axis.left[c], panel->top, axis.width[c], panel->height);
        cairo_fill(cr);
    }
    for (const ShadedCall& call : calls) {
        const int c = call.interval.chr;
        if (c < 1 || c > store.autosomes) continue;  // no column of the overview
        const double x0 = axis.x(c, call.interval.start), x1 = axis.x(c, call.interval.end);
        const int rgb = call.copyNumber == 0 ? 0xc0392b : call.copyNumber == 1 ? 0xe67e22 : 0x2e86c1;
        Colour(cr, rgb, 0.35);
        for (const Panel* panel : {&lrr, &baf})
            cairo_rectangle(cr, x0, panel->top, std::max(1.0, x1 - x0), panel->height);
        cairo_fill(cr);
    }
    DrawPanelFrame(cr, lrr, kLeft, right - kLeft, "Log R Ratio", {-2.0, -1.0, 0.0, 1.0});
    DrawPanelFrame(cr, baf, kLeft, right - kLeft, "B Allele Freq", {0.0, 0.25, 0.5, 0.75, 1.0});

    int withSignal = 0;
    for (int g = 0; g < store.markerTotal(); ++g) withSignal += store.LRR[g] > kMissingLrr;
    const int stride = std::max(1, (withSignal + kOverviewMostPoints - 1) / kOverviewMostPoints);
    for (const auto& [panel, rgb, isLrr] : {std::tuple{&lrr, 0x7b241c, true}, std::tuple{&baf, 0x1b4f72, false}}) {
        Colour(cr, rgb, 0.6);
        int seen = 0;
        for (int c = 1; c <= store.autosomes; ++c)
            for (int i = 0; i < store.markerCount[c]; ++i) {
                const int g = store.chrStart[c] + i;
                if (!(store.LRR[g] > kMissingLrr) || seen++ % stride != 0) continue;
                const double value = isLrr ? store.LRR[g] : store.BAF[g];
                // Squares, not circles: a circle takes a curve per quarter in the SVG.
                cairo_rectangle(cr, axis.x(c, store.markerPosition[c][i]) - kPointSize / 2,
                                panel->y(value) - kPointSize / 2, kPointSize, kPointSize);
            }
        cairo_fill(cr);
    }
    Colour(cr, 0x333333);
    for (int c = 1; c <= store.autosomes; ++c)
        if (axis.width[c] >= 10)
            Text(cr, axis.left[c] + axis.width[c] / 2, baf.top + baf.height + 16, std::to_string(c), 10, 0.5);
    Text(cr, (kLeft + right) / 2, baf.top + baf.height + 34, "Chromosome", 12, 0.5);
    Colour(cr, 0x111111);
    Text(cr, kLeft, 26, title, 15, 0.0);
}

}  // namespace

void WriteGenomeOverview(const Intensity& store, const std::vector<ShadedCall>& calls,
                         const std::string& title, const std::string& svgPath,
                         const std::string& pngPath) {
    WriteSvgAndPng(kOverviewWidth, kOverviewHeight,
                   [&](cairo_t* cr) { Draw(cr, store, calls, title); }, svgPath, pngPath);
}

}  // namespace arraycnv
