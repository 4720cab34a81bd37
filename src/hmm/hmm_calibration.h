#ifndef ARRAYCNV_HMM_HMM_CALIBRATION_H
#define ARRAYCNV_HMM_HMM_CALIBRATION_H

#include <string>
#include <vector>

#include "text_io/checksum.h"

namespace arraycnv {

// How often a null genome holds a call of one direction at least as strong as a given LLR:
// rate x markers x exp(-slope (LLR - kCalibrationFloor)) such calls per genome.
struct DirectionCalibration {
    double rate = 0.0;
    double slope = 0.0;
};

struct HmmCalibration {
    DirectionCalibration deletion;
    DirectionCalibration duplication;
};

// LLR from which null calls are counted.
inline constexpr double kCalibrationFloor = 8.0;

// Expected number of null calls of one direction at least as strong as llr in a scan of
// markers markers: markers x rate x exp(-slope (llr - kCalibrationFloor)), multiplied in that
// order.
double ExpectedNullCalls(const DirectionCalibration& direction, long markers, double llr);

// What one null genome contributes to the fit: its markers with LRR and the LLR of each of its
// segments per direction (those at or above kCalibrationFloor).
struct NullGenomeSegments {
    long markers = 0;
    std::vector<double> deletion;
    std::vector<double> duplication;
};

// Fits rate (segments / markers) and slope (1 / mean excess over the floor) per direction
// over the null genomes, summed in their order. A direction without any segment counts as
// one segment at an excess of 1, so that its calls are never taken for free.
HmmCalibration FitHmmCalibration(const std::vector<NullGenomeSegments>& nulls);

// The calibration file of a reference folder whose p-value tables are named prefix.p.Del.
std::string HmmCalibrationFileName(const std::string& pValuePrefix);

// Writes the calibration file: one comment line, then "deletion" and "duplication" lines of
// rate and slope, tab-separated, in the shortest text that reads back to the same double.
// Throws InputError naming path when it cannot be written.
void WriteHmmCalibration(const std::string& path, const HmmCalibration& calibration);

// Reads a calibration file. Throws InputError naming path (and the line) when the file cannot
// be opened, a direction is missing or repeated, or a rate or slope is not a positive number.
// With digest, also takes the file's size and checksum as it is read, for the reference
// folder's manifest.
HmmCalibration ReadHmmCalibration(const std::string& path, ContentDigest* digest = nullptr);

}  // namespace arraycnv

#endif
