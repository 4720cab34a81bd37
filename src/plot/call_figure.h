#ifndef ARRAYCNV_PLOT_CALL_FIGURE_H
#define ARRAYCNV_PLOT_CALL_FIGURE_H

#include <string>
#include <vector>

#include "plot/mosaic_marks.h"
#include "plot/plot_inputs.h"

namespace arraycnv {

// A called stretch to shade: its interval and copy number (0, 1 or 3).
struct ShadedCall {
    GenomeWindow interval;
    int copyNumber = 2;
};

// What one picture shows: LRR above BAF against position over window, with the calls shaded
// (deletions red, duplications blue), the mosaic events marked (their strips and BAF split,
// with their key; none, no key) and a title line.
struct FigureSpec {
    std::string title;
    GenomeWindow window;
    std::vector<ShadedCall> calls;
    std::vector<MosaicMark> mosaic = {};
};

inline constexpr int kFigureWidth = 960;
inline constexpr int kFigureHeight = 600;

// Draws the picture once as SVG at svgPath and once as PNG at pngPath, kFigureWidth x
// kFigureHeight. Throws InputError naming the file when either cannot be written.
void WriteCallFigure(const FigureSpec& spec, const SignalPoints& points, const std::string& svgPath,
                     const std::string& pngPath);

// Draws several pictures stacked top to bottom (each kFigureWidth x kFigureHeight, in the
// order given) as one SVG at svgPath and one PNG at pngPath, e.g. a child and its parents
// over one region. Throws InputError naming the file when either cannot be written.
void WriteStackedFigures(const std::vector<FigureSpec>& specs,
                         const std::vector<SignalPoints>& points, const std::string& svgPath,
                         const std::string& pngPath);

// Frees the font and drawing caches that cairo and fontconfig keep for the life of the
// process, so a leak checker sees a clean exit. Call when no picture is being drawn.
void ReleaseDrawingCaches();

}  // namespace arraycnv

#endif
