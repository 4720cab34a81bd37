#include "plot/call_figure.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "store/input_error.h"

namespace arraycnv {
namespace {

constexpr double kLeft = 70, kRight = 20, kTop = 44, kBottom = 46, kPanelGap = 34;
constexpr double kLrrMin = -2.5, kLrrMax = 1.5;
// Homozygous markers sit at exactly 0 and 1: a margin keeps them off the frame.
constexpr double kBafMin = -0.03, kBafMax = 1.03;
constexpr double kPointRadius = 1.6;
constexpr const char* kFont = "DejaVu Sans";

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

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
};

struct XAxis {
    double left;
    double width;
    long long start;
    long long end;

    double x(long long position) const {
        const double span = std::max(1.0, static_cast<double>(end - start));
        return left + width * static_cast<double>(position - start) / span;
    }
};

// A round step (1, 2 or 5 times a power of ten) giving about `wanted` ticks over span.
double TickStep(double span, int wanted) {
    const double raw = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw) return factor * power;
    return 10.0 * power;
}

void Text(cairo_t* cr, double x, double y, const std::string& text, double size, double align) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - align * extents.x_advance, y);
    cairo_show_text(cr, text.c_str());
}

void Colour(cairo_t* cr, int rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                          (rgb & 255) / 255.0, alpha);
}

void DrawPanelFrame(cairo_t* cr, const Panel& panel, const XAxis& axis, const char* label,
                    std::initializer_list<double> grid) {
    cairo_set_line_width(cr, 1.0);
    Colour(cr, 0xdddddd);
    for (double value : grid) {
        cairo_move_to(cr, axis.left, panel.y(value));
        cairo_line_to(cr, axis.left + axis.width, panel.y(value));
    }
    cairo_stroke(cr);
    Colour(cr, 0x333333);
    cairo_rectangle(cr, axis.left, panel.top, axis.width, panel.height);
    cairo_stroke(cr);
    for (double value : grid) {
        char text[16];
        std::snprintf(text, sizeof text, "%g", value);
        Text(cr, axis.left - 6, panel.y(value) + 4, text, 11, 1.0);
    }
    cairo_save(cr);
    cairo_translate(cr, 18, panel.top + panel.height / 2);
    cairo_rotate(cr, -M_PI / 2);
    Text(cr, 0, 0, label, 13, 0.5);
    cairo_restore(cr);
}

void DrawPoints(cairo_t* cr, const Panel& panel, const XAxis& axis,
                const std::vector<long long>& position, const std::vector<float>& value, int rgb) {
    Colour(cr, rgb, 0.75);
    for (std::size_t i = 0; i < position.size(); ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, axis.x(position[i]), panel.y(value[i]), kPointRadius, 0, 2 * M_PI);
    }
    cairo_fill(cr);
}

void DrawPositionAxis(cairo_t* cr, const XAxis& axis, double baseline, int chr) {
    const double spanMb = static_cast<double>(axis.end - axis.start) / 1e6;
    const double step = TickStep(std::max(spanMb, 1e-6), 6);
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
    Colour(cr, 0x333333);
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
         "Position on chromosome " + std::to_string(chr) + " (Mb)", 13, 0.5);
}

void DrawFigure(cairo_t* cr, const FigureSpec& spec, const SignalPoints& points) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Colour(cr, 0xffffff);
    cairo_paint(cr);

    const double panelHeight = (kFigureHeight - kTop - kBottom - kPanelGap) / 2;
    const XAxis axis{kLeft, kFigureWidth - kLeft - kRight, spec.window.start, spec.window.end};
    const Panel lrr{kTop, panelHeight, kLrrMin, kLrrMax};
    const Panel baf{kTop + panelHeight + kPanelGap, panelHeight, kBafMin, kBafMax};

    for (const ShadedCall& call : spec.calls) {
        const double x0 = axis.x(std::max(call.interval.start, spec.window.start));
        const double x1 = axis.x(std::min(call.interval.end, spec.window.end));
        const int rgb = call.copyNumber == 0 ? 0xc0392b : call.copyNumber == 1 ? 0xe67e22 : 0x2e86c1;
        Colour(cr, rgb, 0.18);
        for (const Panel* panel : {&lrr, &baf})
            cairo_rectangle(cr, x0, panel->top, std::max(1.0, x1 - x0), panel->height);
        cairo_fill(cr);
    }
    DrawPanelFrame(cr, lrr, axis, "Log R Ratio", {-2.0, -1.0, 0.0, 1.0});
    DrawPanelFrame(cr, baf, axis, "B Allele Freq", {0.0, 0.25, 0.5, 0.75, 1.0});
    DrawPoints(cr, lrr, axis, points.position, points.lrr, 0x7b241c);
    DrawPoints(cr, baf, axis, points.position, points.baf, 0x1b4f72);
    DrawPositionAxis(cr, axis, baf.top + baf.height, spec.window.chr);
    Colour(cr, 0x111111);
    Text(cr, kLeft, 26, spec.title, 15, 0.0);
}

[[noreturn]] void FailWrite(const std::string& path, cairo_status_t status) {
    throw InputError("Cannot write picture " + path + ": " + cairo_status_to_string(status));
}

}  // namespace

void WriteCallFigure(const FigureSpec& spec, const SignalPoints& points,
                     const std::string& svgPath, const std::string& pngPath) {
    WriteStackedFigures({spec}, {points}, svgPath, pngPath);
}

void WriteStackedFigures(const std::vector<FigureSpec>& specs, const std::vector<SignalPoints>& points,
                         const std::string& svgPath, const std::string& pngPath) {
    const int height = kFigureHeight * static_cast<int>(specs.size());
    const auto drawAll = [&](cairo_t* cr) {
        for (std::size_t k = 0; k < specs.size(); ++k) {
            cairo_save(cr);
            cairo_translate(cr, 0, static_cast<double>(kFigureHeight) * static_cast<double>(k));
            // Each picture paints its own background: keep it to its own band.
            cairo_rectangle(cr, 0, 0, kFigureWidth, kFigureHeight);
            cairo_clip(cr);
            DrawFigure(cr, specs[k], points[k]);
            cairo_restore(cr);
        }
    };
    {
        std::unique_ptr<cairo_surface_t, SurfaceFree> svg(
            cairo_svg_surface_create(svgPath.c_str(), kFigureWidth, height));
        // In pixels, so viewers show the SVG at the PNG's size rather than scaled as points.
        cairo_svg_surface_set_document_unit(svg.get(), CAIRO_SVG_UNIT_PX);
        std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(svg.get()));
        drawAll(cr.get());
        cr.reset();
        cairo_surface_finish(svg.get());
        if (cairo_surface_status(svg.get()) != CAIRO_STATUS_SUCCESS)
            FailWrite(svgPath, cairo_surface_status(svg.get()));
    }
    std::unique_ptr<cairo_surface_t, SurfaceFree> png(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kFigureWidth, height));
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(png.get()));
    drawAll(cr.get());
    const cairo_status_t status = cairo_surface_write_to_png(png.get(), pngPath.c_str());
    if (status != CAIRO_STATUS_SUCCESS) FailWrite(pngPath, status);
}

void ReleaseDrawingCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace arraycnv
