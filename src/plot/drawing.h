#ifndef ARRAYCNV_PLOT_DRAWING_H
#define ARRAYCNV_PLOT_DRAWING_H

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

namespace arraycnv {

// What the pictures share: the LRR and BAF value ranges, text, colours, framed panels and
// the one drawing written as SVG and PNG.
inline constexpr double kLrrMin = -2.5, kLrrMax = 1.5;
// Homozygous markers sit at exactly 0 and 1: a margin keeps them off the frame.
inline constexpr double kBafMin = -0.03, kBafMax = 1.03;
inline constexpr const char* kFont = "DejaVu Sans";

// A value axis of one panel: maps values in [low, high] to pixel rows [top, top + height].
struct Panel {
    double top;
    double height;
    double low;
    double high;

    double y(double value) const {
        const double clipped = std::clamp(value, low, high);
        return top + height * (high - clipped) / (high - low);
    }
    // Values beyond the range sit on the frame, where they look like values at its edge.
    bool clips(double value) const { return value < low || value > high; }
};

// The colour calls of a copy number are shaded in: homozygous deletions red, one-copy
// deletions orange, gains blue.
int CallColour(int copyNumber);

// Black, drawn nowhere else, so that the marks of clipped values stand out.
inline constexpr int kClipMarkColour = 0x000000;

// Adds (to the current path) a small triangle on the panel's frame at x, pointing out of the
// panel, when value lies beyond the panel's range; nothing otherwise. Fill the path in
// kClipMarkColour after the points, so the marks lie above them.
void AddClipMark(cairo_t* cr, const Panel& panel, double x, double value);

// Font size of a colour key's names.
inline constexpr double kLegendTextSize = 11;
// Space after each entry of a colour key.
inline constexpr double kLegendEntryGap = 14;

// One entry of a colour key: a solid swatch of rgb (whole pixels, so that its inside is the
// colour exactly) at left, then name, with the text's baseline at y, in kLegendTextSize (the
// font size must be set). Returns where the next entry starts.
double DrawLegendEntry(cairo_t* cr, double left, double y, int rgb, const char* name);

// Width DrawLegendEntry takes for name, the gap after it included.
double LegendEntryWidth(cairo_t* cr, const char* name);

// The key of the call colours, a solid swatch and the name of each type, left to right from
// x with the text's baseline at y.
void DrawCallLegend(cairo_t* cr, double x, double y);

// Writes text with its left end (align 0), middle (0.5) or right end (1) at x, baseline y.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size, double align);

// Sets the source colour 0xRRGGBB with the given opacity.
void Colour(cairo_t* cr, int rgb, double alpha = 1.0);

// The frame of a panel spanning [left, left + width], grey lines and labels at the grid
// values, and the panel's label turned upright at the left edge.
void DrawPanelFrame(cairo_t* cr, const Panel& panel, double left, double width, const char* label,
                    std::initializer_list<double> grid);

// Runs draw once on an SVG surface written to svgPath and once on a PNG image written to
// pngPath, both width x height pixels. Throws InputError naming the file that cannot be
// written.
void WriteSvgAndPng(int width, int height, const std::function<void(cairo_t*)>& draw,
                    const std::string& svgPath, const std::string& pngPath);

}  // namespace arraycnv

#endif
