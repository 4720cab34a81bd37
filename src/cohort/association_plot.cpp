/*
 * Draws two panels side by side into one SVG string: a QQ plot of the mid-p-values of the tests
 * marked for it, and the p-values of all tests along the genome. Each panel finds its largest
 * values first, because the scale must be known before a point can be placed. Later shapes cover
 * earlier ones, so frames and shading come before points.
 */
#include "cohort/association_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "store/chromosome_number.h"

namespace arraycnv {
namespace {

constexpr double kWidth = 1000, kHeight = 420;
// SVG's y axis points down, so the bottom of a panel is the larger number and values are
// subtracted from it.
constexpr double kTop = 40, kBottom = 370;      // the panels' y range
constexpr double kQqLeft = 60, kQqRight = 340;  // QQ panel's x range
constexpr double kManhattanLeft = 400, kManhattanRight = 980;

// The floor keeps a p of zero finite: it is drawn at 300 instead of infinity.
double MinusLog10(double p) { return -std::log10(std::max(p, 1e-300)); }

// Takes up to four doubles; those the format does not use are ignored. Output beyond 255
// characters is cut, so the axis labels are joined on outside.
std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

std::string Axes(double left, double right, const char* xLabel, const char* yLabel, double yMax) {
    std::string svg = Format(
        "<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' fill='none' stroke='#444'/>\n", left,
        kTop, right - left, kBottom - kTop);
    svg += Format("<text x='%.1f' y='%.1f' text-anchor='middle'>", (left + right) / 2,
                  kBottom + 35) +
           xLabel + "</text>\n";
    svg += Format("<text x='%.1f' y='%.1f' text-anchor='middle' transform='rotate(-90 %.1f %.1f)'>",
                  left - 35, (kTop + kBottom) / 2, left - 35, (kTop + kBottom) / 2) +
           yLabel + "</text>\n";
    svg += Format("<text x='%.1f' y='%.1f' text-anchor='end'>0</text>\n", left - 5, kBottom);
    svg += Format("<text x='%.1f' y='%.1f' text-anchor='end'>%.1f</text>\n", left - 5, kTop + 10,
                  yMax);
    return svg;
}

std::string QqPanel(const std::vector<PlottedTest>& tests, double inflation) {
    std::vector<double> observed;
    for (const PlottedTest& t : tests)
        if (t.inQq) observed.push_back(MinusLog10(t.midP));
    // Sorting through reverse iterators puts the largest value, the smallest p, first.
    std::sort(observed.rbegin(), observed.rend());
    const double n = static_cast<double>(observed.size());
    // With 99 tests the smallest expected p is 1/100, which gives 2; with none it gives 0, and the
    // minimum of 1 keeps the scale from dividing by zero.
    const double xMax = std::max(1.0, MinusLog10(1.0 / (n + 1)));
    const double yMax = std::max(xMax, observed.empty() ? 1.0 : observed.front());
    auto x = [&](double v) { return kQqLeft + (kQqRight - kQqLeft) * v / xMax; };
    auto y = [&](double v) { return kBottom - (kBottom - kTop) * v / yMax; };
    std::string svg = Axes(kQqLeft, kQqRight, "expected -log10 p", "observed -log10 mid-p", yMax);
    svg += Format("<text x='%.1f' y='25' text-anchor='middle'>QQ, genomic inflation %.3f</text>\n",
                  (kQqLeft + kQqRight) / 2, inflation);
    svg += Format("<line x1='%.1f' y1='%.1f' x2='%.1f' y2='%.1f' stroke='#c33'/>\n", x(0), y(0),
                  x(xMax), y(std::min(xMax, yMax)));
    // Each rank is paired with its expected p under uniform values: of 99 points the first sits at
    // 0.01 and the last at 0.99.
    for (std::size_t i = 0; i < observed.size(); ++i)
        svg += Format("<circle cx='%.1f' cy='%.1f' r='2.5' fill='#236'/>\n",
                      x(MinusLog10((i + 1) / (n + 1))), y(observed[i]));
    return svg;
}

std::string ManhattanPanel(const std::vector<PlottedTest>& tests) {
    std::map<int, long long> length;  // greatest position per chromosome
    double yMax = 1.0;
    for (const PlottedTest& t : tests) {
        // Widths run to the furthest test on a chromosome, not to its true length; the added 1
        // keeps a lone test at position 0 from giving a width of zero.
        length[t.chr] = std::max(length[t.chr], t.position + 1);
        yMax = std::max(yMax, MinusLog10(t.p));
    }
    double total = 0;
    std::map<int, double> offset;
    for (const auto& [chr, bases] : length) {
        // Chromosomes are laid end to end in order of number: with widths 1000 and 500 the second
        // starts at 1000 of 1500, which is x = 400 + 580 * 1000 / 1500 = 786.7.
        offset[chr] = total;
        total += static_cast<double>(bases);
    }
    auto x = [&](const PlottedTest& t) {
        return kManhattanLeft +
               (kManhattanRight - kManhattanLeft) * (offset[t.chr] + t.position) / total;
    };
    auto y = [&](double v) { return kBottom - (kBottom - kTop) * v / yMax; };
    std::string svg = Axes(kManhattanLeft, kManhattanRight, "chromosome", "-log10 p", yMax);
    svg += Format("<text x='%.1f' y='25' text-anchor='middle'>Regions along the genome</text>\n",
                  (kManhattanLeft + kManhattanRight) / 2);
    int shade = 0;
    for (const auto& [chr, bases] : length) {
        const double from = kManhattanLeft +
                            (kManhattanRight - kManhattanLeft) * offset[chr] / total;
        const double to = from +
                          (kManhattanRight - kManhattanLeft) * static_cast<double>(bases) / total;
        if (shade++ % 2)
            svg += Format("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' fill='#eee'/>\n",
                          from, kTop, to - from, kBottom - kTop);
        svg += Format("<text x='%.1f' y='%.1f' text-anchor='middle' font-size='9'>",
                      (from + to) / 2, kBottom + 12) +
               (chr == 0 ? std::string("?") : ChromosomeText(chr)) + "</text>\n";
    }
    // With no tests total is zero, but then neither this loop nor the one above runs and nothing
    // is divided by it.
    for (const PlottedTest& t : tests)
        svg += Format("<circle cx='%.1f' cy='%.1f' r='2.5' fill='#236'/>\n", x(t),
                      y(MinusLog10(t.p)));
    return svg;
}

}  // namespace

std::string AssociationPlotSvg(const std::vector<PlottedTest>& tests, double inflation) {
    std::string svg = Format(
        "<svg xmlns='http://www.w3.org/2000/svg' width='%.0f' height='%.0f' "
        "font-family='sans-serif' font-size='12'>\n<rect width='100%%' height='100%%' "
        "fill='white'/>\n",
        kWidth, kHeight);
    svg += QqPanel(tests, inflation);
    svg += ManhattanPanel(tests);
    return svg + "</svg>\n";
}

}  // namespace arraycnv
