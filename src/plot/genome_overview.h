#ifndef ARRAYCNV_PLOT_GENOME_OVERVIEW_H
#define ARRAYCNV_PLOT_GENOME_OVERVIEW_H

#include <string>
#include <vector>

#include "plot/call_figure.h"
#include "plot/mosaic_marks.h"
#include "store/intensity.h"

namespace arraycnv {

inline constexpr int kOverviewWidth = 1400;
inline constexpr int kOverviewHeight = 520;
// Markers drawn at most, so that the SVG stays near a megabyte whatever the chip.
inline constexpr int kOverviewMostPoints = 10000;

// The sample's markers of X or Y with a signal, drawn after the autosomes.
struct SexChromosomePoints {
    int chr = 0;  // kChromosomeX or kChromosomeY
    SignalPoints points;
};

// The chromosomes WriteGenomeOverview draws: the autosomes that hold markers, runs of them
// joined ("1-3", "2, 5-7"), then X and Y where extra holds their markers ("1-22, X, Y").
std::string OverviewChromosomes(const Intensity& store,
                                const std::vector<SexChromosomePoints>& extra);

// Draws the store's current sample along its autosomes side by side (then X and Y, from
// extra, where it holds their markers), each as wide as its span of markers: LRR above BAF,
// every k-th marker that has a signal (k the smallest that leaves at most
// kOverviewMostPoints), with the calls shaded as in the call pictures and the mosaic events
// marked as there (with their key, where there are any). Written as SVG and PNG; throws
// InputError naming a file that cannot be written.
void WriteGenomeOverview(const Intensity& store, const std::vector<ShadedCall>& calls,
                         const std::string& title, const std::string& svgPath,
                         const std::string& pngPath,
                         const std::vector<SexChromosomePoints>& extra = {},
                         const std::vector<MosaicMark>& mosaic = {});

}  // namespace arraycnv

#endif
