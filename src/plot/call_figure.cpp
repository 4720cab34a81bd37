/*
 * Draws LRR and BAF against position for one or more genome windows. Both writers end in
 * WriteStackedFigures, which gives each spec its own horizontal band and hands the drawing to
 * WriteSvgAndPng, so the same code makes the SVG and the PNG. Within a band, DrawFigure builds one
 * XAxis and two Panels that all its layers share, which keeps shading, points and marks aligned.
 * Later layers cover earlier ones, so the order of its calls matters.
 */
#include "plot/call_figure.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plot/drawing.h"
#include "store/chromosome_number.h"

namespace arraycnv {
namespace {

constexpr double kLeft = 70, kRight = 20, kTop = 44, kBottom = 46, kPanelGap = 34;
constexpr double kPointRadius = 1.6;

struct XAxis {
    double left;
    double width;
    long long start;
    long long end;

    // Maps start to left and end to left + width. Positions outside the window are not clamped, so
    // callers trim intervals first. The least span of 1 avoids a division by zero when start
    // equals end.
    double x(long long position) const {
        const double span = std::max(1.0, static_cast<double>(end - start));
        return left + width * static_cast<double>(position - start) / span;
    }
};

// A round step (1, 2 or 5 times a power of ten) giving about `wanted` ticks over span.
double TickStep(double span, int wanted) {
    // For a span of 25 and 6 wanted, raw is 4.17 and power 1, so the step is 5.
    const double raw = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw) return factor * power;
    // Reached when raw is over 5 times the power: a span of 48 with 6 wanted gives raw 8 and a
    // step of 10.
    return 10.0 * power;
}

// position and value run in parallel: value needs an entry for each position.
void DrawPoints(cairo_t* cr, const Panel& panel, const XAxis& axis,
                const std::vector<long long>& position, const std::vector<float>& value, int rgb) {
    Colour(cr, rgb, 0.75);
    for (std::size_t i = 0; i < position.size(); ++i) {
        // Without a new sub-path, cairo would join each circle to the one before it with a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, axis.x(position[i]), panel.y(value[i]), kPointRadius, 0, 2 * M_PI);
    }
    // One fill for all the circles, so overlapping points do not add up their opacity.
    cairo_fill(cr);
    Colour(cr, kClipMarkColour);
    for (std::size_t i = 0; i < position.size(); ++i)
        AddClipMark(cr, panel, axis.x(position[i]), value[i]);
    cairo_fill(cr);
}

void DrawPositionAxis(cairo_t* cr, const XAxis& axis, double baseline, int chr) {
    const double spanMb = static_cast<double>(axis.end - axis.start) / 1e6;
    // The floor keeps log10 finite for a window of zero length.
    const double step = TickStep(std::max(spanMb, 1e-6), 6);
    // Just enough decimals to tell ticks apart: a step of 0.5 gives 1, a step of 5 gives 0.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
    Colour(cr, 0x333333);
    // Starts at the first multiple of step inside the window: from 12.3 Mb with a step of 5, the
    // first tick is at 15.
    for (double mb = std::ceil(axis.start / 1e6 / step) * step; mb * 1e6 <= axis.end; mb += step) {
        const double x = axis.x(static_cast<long long>(std::llround(mb * 1e6)));
        cairo_move_to(cr, x, baseline);
        cairo_line_to(cr, x, baseline + 5);
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, mb);
        Text(cr, x, baseline + 18, text, 11, 0.5);
    }
    cairo_stroke(cr);
    Text(cr, axis.left + axis.width / 2, baseline + 36,
         "Position on chromosome " + ChromosomeText(chr) + " (Mb)", 13, 0.5);
}

void DrawFigure(cairo_t* cr, const FigureSpec& spec, const SignalPoints& points) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Colour(cr, 0xffffff);
    cairo_paint(cr);

    // The two panels share what the margins and the gap leave: (600 - 44 - 46 - 34) / 2 = 238
    // pixels each.
    const double panelHeight = (kFigureHeight - kTop - kBottom - kPanelGap) / 2;
    const XAxis axis{kLeft, kFigureWidth - kLeft - kRight, spec.window.start, spec.window.end};
    const Panel lrr{kTop, panelHeight, kLrrMin, kLrrMax};
    const Panel baf{kTop + panelHeight + kPanelGap, panelHeight, kBafMin, kBafMax};

    // Shading comes first so that grid lines and points stay visible over it. Calls are cut to the
    // window, and one narrower than a pixel is widened to 1.
    for (const ShadedCall& call : spec.calls) {
        const double x0 = axis.x(std::max(call.interval.start, spec.window.start));
        const double x1 = axis.x(std::min(call.interval.end, spec.window.end));
        Colour(cr, CallColour(call.copyNumber), 0.18);
        for (const Panel* panel : {&lrr, &baf})
            cairo_rectangle(cr, x0, panel->top, std::max(1.0, x1 - x0), panel->height);
        cairo_fill(cr);
    }
    DrawPanelFrame(cr, lrr, axis.left, axis.width, "Log R Ratio", {-2.0, -1.0, 0.0, 1.0});
    DrawPanelFrame(cr, baf, axis.left, axis.width, "B Allele Freq", {0.0, 0.25, 0.5, 0.75, 1.0});
    DrawPoints(cr, lrr, axis, points.position, points.lrr, 0x7b241c);
    DrawPoints(cr, baf, axis, points.position, points.baf, 0x1b4f72);
    for (const MosaicMark& mark : spec.mosaic)
        DrawMosaicMark(cr, mark, axis.x(std::max(mark.interval.start, spec.window.start)),
                       axis.x(std::min(mark.interval.end, spec.window.end)), lrr, baf);
    DrawPositionAxis(cr, axis, baf.top + baf.height, spec.window.chr);
    DrawCallLegend(cr, kLeft, baf.top + baf.height + 36);
    if (!spec.mosaic.empty())
        DrawMosaicLegend(cr, kFigureWidth - kRight, baf.top + baf.height + 36);
    Colour(cr, 0x111111);
    Text(cr, kLeft, 26, spec.title, 15, 0.0);
}

}  // namespace

void WriteCallFigure(const FigureSpec& spec, const SignalPoints& points, const std::string& svgPath,
                     const std::string& pngPath) {
    WriteStackedFigures({spec}, {points}, svgPath, pngPath);
}

void WriteStackedFigures(const std::vector<FigureSpec>& specs,
                         const std::vector<SignalPoints>& points, const std::string& svgPath,
                         const std::string& pngPath) {
    const int height = kFigureHeight * static_cast<int>(specs.size());
    const auto drawAll = [&](cairo_t* cr) {
        // specs and points are matched by index, so points needs an entry for each spec.
        for (std::size_t k = 0; k < specs.size(); ++k) {
            cairo_save(cr);
            // Picture k starts at k * 600, so DrawFigure can draw as if it were alone; the restore
            // below undoes both shift and clip.
            cairo_translate(cr, 0, static_cast<double>(kFigureHeight) * static_cast<double>(k));
            // Each picture paints its own background: keep it to its own band.
            cairo_rectangle(cr, 0, 0, kFigureWidth, kFigureHeight);
            cairo_clip(cr);
            DrawFigure(cr, specs[k], points[k]);
            cairo_restore(cr);
        }
    };
    WriteSvgAndPng(kFigureWidth, height, drawAll, svgPath, pngPath);
}

void ReleaseDrawingCaches() {
    // Cairo goes first because its cached fonts hold fontconfig objects, which have to be released
    // before FcFini.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace arraycnv
