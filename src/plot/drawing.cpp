/*
 * Cairo helpers for text, colours, legends and panel frames, and the writer that runs one drawing
 * on two surfaces. The helpers change the context's source colour, font size and path as they go,
 * so a caller sets the colour again before its own next shape. WriteSvgAndPng owns the surfaces
 * and contexts; the draw callback only borrows the context.
 */
#include "plot/drawing.h"

#include <cairo-svg.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// Deleters that let unique_ptr release cairo's handles, also when draw or FailWrite throws.
struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

[[noreturn]] void FailWrite(const std::string& path, cairo_status_t status) {
    throw InputError("Cannot write picture " + path + ": " + cairo_status_to_string(status));
}

}  // namespace

// Shifts the start left by a share of the text's advance: a text 40 wide with align 0.5 starts at
// x - 20. The font size stays set afterwards.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size, double align) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - align * extents.x_advance, y);
    cairo_show_text(cr, text.c_str());
}

void Colour(cairo_t* cr, int rgb, double alpha) {
    // Each byte is scaled to 0..1: 0xe67e22 gives 230, 126 and 34, each over 255.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                          (rgb & 255) / 255.0, alpha);
}

// Any copy number other than 0 or 1 gets the blue of gains.
int CallColour(int copyNumber) {
    return copyNumber == 0 ? 0xc0392b : copyNumber == 1 ? 0xe67e22 : 0x2e86c1;
}

void AddClipMark(cairo_t* cr, const Panel& panel, double x, double value) {
    constexpr double kHalfBase = 3.5, kDepth = 6.0;
    if (!panel.clips(value)) return;
    // y clamps the value, so this is the panel's top or bottom edge.
    const double edge = panel.y(value);
    // Rows grow downwards, so a value below the range has its triangle's base 6 pixels above the
    // bottom edge, and one above the range 6 pixels below the top.
    const double inward = value < panel.low ? -kDepth : kDepth;
    cairo_move_to(cr, x, edge);
    cairo_line_to(cr, x - kHalfBase, edge + inward);
    cairo_line_to(cr, x + kHalfBase, edge + inward);
    cairo_close_path(cr);
}

namespace {

constexpr double kSwatch = 10, kSwatchGap = 4;

}  // namespace

// Measures in the font and size now set on cr, so set kLegendTextSize first. A name 50 wide takes
// 10 + 4 + 50 + 14 = 78.
double LegendEntryWidth(cairo_t* cr, const char* name) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, name, &extents);
    return kSwatch + kSwatchGap + extents.x_advance + kLegendEntryGap;
}

double DrawLegendEntry(cairo_t* cr, double left, double y, int rgb, const char* name) {
    Colour(cr, rgb);
    cairo_rectangle(cr, left, std::round(y) - kSwatch, kSwatch, kSwatch);
    cairo_fill(cr);
    Colour(cr, 0x333333);
    Text(cr, left + kSwatch + kSwatchGap, y, name, kLegendTextSize, 0.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, name, &extents);
    // Rounded so that the next swatch also starts on a whole pixel.
    return std::round(left + kSwatch + kSwatchGap + extents.x_advance + kLegendEntryGap);
}

void DrawCallLegend(cairo_t* cr, double x, double y) {
    static const struct {
        int copyNumber;
        const char* name;
    } kTypes[] = {{0, "homozygous deletion"}, {1, "deletion"}, {3, "duplication"}};
    // Set here because DrawLegendEntry expects its caller to have chosen the size.
    cairo_set_font_size(cr, kLegendTextSize);
    double left = std::round(x);
    for (const auto& type : kTypes)
        left = DrawLegendEntry(cr, left, y, CallColour(type.copyNumber), type.name);
}

void DrawPanelFrame(cairo_t* cr, const Panel& panel, double left, double width, const char* label,
                    std::initializer_list<double> grid) {
    cairo_set_line_width(cr, 1.0);
    Colour(cr, 0xdddddd);
    for (double value : grid) {
        cairo_move_to(cr, left, panel.y(value));
        cairo_line_to(cr, left + width, panel.y(value));
    }
    // Stroked before the colour changes, as a stroke paints its whole path in the current source;
    // the frame then lies over the grid's ends.
    cairo_stroke(cr);
    Colour(cr, 0x333333);
    cairo_rectangle(cr, left, panel.top, width, panel.height);
    cairo_stroke(cr);
    for (double value : grid) {
        char text[16];
        std::snprintf(text, sizeof text, "%g", value);
        Text(cr, left - 6, panel.y(value) + 4, text, 11, 1.0);
    }
    cairo_save(cr);
    // The origin moves to the label's middle before the quarter turn, so the text is centred on
    // the panel's height and reads upwards.
    cairo_translate(cr, 18, panel.top + panel.height / 2);
    cairo_rotate(cr, -M_PI / 2);
    Text(cr, 0, 0, label, 13, 0.5);
    cairo_restore(cr);
}

// draw runs twice, so it must give the same picture each time and not use up what it captures.
void WriteSvgAndPng(int width, int height, const std::function<void(cairo_t*)>& draw,
                    const std::string& svgPath, const std::string& pngPath) {
    {
        std::unique_ptr<cairo_surface_t, SurfaceFree> svg(
            cairo_svg_surface_create(svgPath.c_str(), width, height));
        // In pixels, so viewers show the SVG at the PNG's size rather than scaled as points.
        cairo_svg_surface_set_document_unit(svg.get(), CAIRO_SVG_UNIT_PX);
        std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(svg.get()));
        draw(cr.get());
        cr.reset();
        // Finishing writes out the rest of the SVG, so the status is checked only after it. An
        // error from creating the surface also shows up there, since cairo keeps it in the
        // surface's status.
        cairo_surface_finish(svg.get());
        if (cairo_surface_status(svg.get()) != CAIRO_STATUS_SUCCESS)
            FailWrite(svgPath, cairo_surface_status(svg.get()));
    }
    // This format has no transparency and starts out black, so draw has to paint its own
    // background.
    std::unique_ptr<cairo_surface_t, SurfaceFree> png(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(png.get()));
    draw(cr.get());
    const cairo_status_t status = cairo_surface_write_to_png(png.get(), pngPath.c_str());
    if (status != CAIRO_STATUS_SUCCESS) FailWrite(pngPath, status);
}

}  // namespace arraycnv
