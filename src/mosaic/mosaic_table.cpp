#include "mosaic/mosaic_table.h"

#include <cstdio>

namespace arraycnv {

std::string MosaicTableHeader() {
    return "sample\tchr\tarm\tstart\tend\tmarkers\thet_markers\ttype\tcell_fraction\tbdev\t"
           "lrr_shift\tlod\n";
}

void AppendMosaicRows(std::string& out, const std::string& sample,
                      const std::vector<MosaicEvent>& events) {
    char figures[160];
    for (const MosaicEvent& e : events) {
        std::snprintf(figures, sizeof figures, "\t%d\t%d\t%d\t%d\t%s\t%.3f\t%.4f\t%.4f\t%.2f\n",
                      e.start, e.end, e.markers, e.hetMarkers, MosaicTypeName(e.type),
                      e.cellFraction, e.bdev, e.lrrShift, e.lod);
        out += sample;
        out += '\t';
        out += e.chr;
        out += '\t';
        out += e.arm;
        out += figures;
    }
}

}  // namespace arraycnv
