/*
 * Paints mosaic events onto a cairo figure, along with the key to their colours. Marks and key
 * both take their colours from MosaicColour, so the two stay in step.
 */
#include "plot/mosaic_marks.h"

#include <algorithm>
#include <cmath>

namespace arraycnv {

int MosaicColour(MosaicType type) {
    switch (type) {
        case MosaicType::Loss:
            return CallColour(1);
        case MosaicType::Gain:
            return CallColour(3);
        // Runs of homozygosity share this green and have no key entry of their own.
        case MosaicType::CnLoh:
        case MosaicType::Roh:
            return 0x1e8449;
        case MosaicType::Undetermined:
            break;
    }
    return 0x7f8c8d;
}

void DrawMosaicMark(cairo_t* cr, const MosaicMark& mark, double x0, double x1, const Panel& lrr,
                    const Panel& baf) {
    constexpr double kLeastWidth = 5.0, kStripHeight = 6.0, kStripGap = 3.0;
    const double width = std::max(kLeastWidth, x1 - x0);
    // Widening keeps the middle fixed: columns 100 to 102 become 5 wide, starting at 98.5.
    const double left = (x0 + x1) / 2 - width / 2;
    Colour(cr, MosaicColour(mark.type));
    cairo_rectangle(cr, left, lrr.top - kStripGap - kStripHeight, width, kStripHeight);
    cairo_fill(cr);
    const double dashes[] = {6.0, 3.0};
    // Confines the dashes and line width to this mark; the colour, set earlier, outlasts the
    // restore.
    cairo_save(cr);
    cairo_set_dash(cr, dashes, 2, 0.0);
    cairo_set_line_width(cr, 2.0);
    // A bdev of 0.1 gives lines at 0.4 and 0.6; both join one path, stroked once.
    for (const double value : {0.5 - mark.bdev, 0.5 + mark.bdev}) {
        cairo_move_to(cr, left, baf.y(value));
        cairo_line_to(cr, left + width, baf.y(value));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void DrawMosaicLegend(cairo_t* cr, double right, double y) {
    static const struct {
        MosaicType type;
        const char* name;
    } kTypes[] = {{MosaicType::Loss, "mosaic loss"},
                  {MosaicType::Gain, "gain"},
                  {MosaicType::CnLoh, "CN-LOH"},
                  {MosaicType::Undetermined, "undetermined"}};
    cairo_set_font_size(cr, kLegendTextSize);
    double width = 0.0;
    // Entries are drawn left to right, so the total width is needed first to find the left end.
    for (const auto& entry : kTypes) width += LegendEntryWidth(cr, entry.name);
    // The key ends at right; the last entry's gap lies beyond it.
    double left = std::round(right - width + kLegendEntryGap);
    for (const auto& entry : kTypes)
        left = DrawLegendEntry(cr, left, y, MosaicColour(entry.type), entry.name);
}

}  // namespace arraycnv
