#ifndef ARRAYCNV_MOSAIC_MOSAIC_CALIBRATION_H
#define ARRAYCNV_MOSAIC_MOSAIC_CALIBRATION_H

#include <string>
#include <vector>

#include "mosaic/mosaic_caller.h"
#include "text_io/checksum.h"

namespace arraycnv {

// How often a null genome holds a mosaic event at least as strong as a given LOD:
// rate x markers x exp(-slope (LOD - kMosaicCalibrationFloor)) such events per genome.
struct MosaicCalibration {
    double rate = 0.0;
    double slope = 0.0;
};

// LOD from which null events are counted: well below the reporting threshold, so that the
// fitted tail rests on many more events than the reported ones.
inline constexpr double kMosaicCalibrationFloor = 3.0;

// The events one null genome contributes to the fit: its mosaic markers and the LOD of each
// event found at minLod = kMosaicCalibrationFloor (every other threshold as settings).
struct MosaicNullGenome {
    long markers = 0;
    std::vector<double> lods;
};

// Calls one null genome's LRR and BAF (genome-wide, markers' order) as CallMosaicEvents with
// settings, its LOD threshold lowered to kMosaicCalibrationFloor.
MosaicNullGenome NullMosaicEvents(const MosaicMarkers& markers, const float* lrr, const float* baf,
                                  MosaicCallSettings settings);

// Fits rate (events / markers) and slope (1 / mean excess over the floor) over the null
// genomes, summed in their order. Without any event it counts one at an excess of 1, so that
// no event is ever taken as free of false calls.
MosaicCalibration FitMosaicCalibration(const std::vector<MosaicNullGenome>& nulls);

// Expected null events per genome of markers markers at LOD >= lod:
// markers x rate x exp(-slope (lod - kMosaicCalibrationFloor)), multiplied in that order.
double ExpectedMosaicNullEvents(const MosaicCalibration& calibration, long markers, double lod);

// The calibration file of the reference folder whose marker map is mapPath.
std::string MosaicCalibrationPath(const std::string& mapPath);

// Writes the calibration file: one comment line, then an "events" line of rate and slope,
// tab-separated, in the shortest text that reads back to the same double. Throws InputError
// naming path when it cannot be written.
void WriteMosaicCalibration(const std::string& path, const MosaicCalibration& calibration);

// Reads a calibration file. Throws InputError naming path (and the line) when the file
// cannot be opened, the events line is missing or repeated, or a rate or slope is not a
// positive number. With digest, also takes the file's size and checksum as it is read, for
// the reference folder's manifest.
MosaicCalibration ReadMosaicCalibration(const std::string& path, ContentDigest* digest = nullptr);

}  // namespace arraycnv

#endif
