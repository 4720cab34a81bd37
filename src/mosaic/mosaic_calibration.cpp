/*
 * Models how often noise alone yields mosaic events, as an exponential tail above a LOD floor.
 * Genomes without real events are called at that floor, their LODs are pooled into a rate and a
 * slope, and the pair is stored as a small text file. Once read back, it gives the number of
 * chance events to expect at a chosen LOD.
 */
#include "mosaic/mosaic_calibration.h"

#include <cmath>
#include <fstream>

#include "text_io/input_error.h"
#include "text_io/text_fields.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
MosaicNullGenome NullMosaicEvents(const MosaicMarkers& markers, const float* lrr, const float* baf,
                                  MosaicCallSettings settings) {
    // settings is a by-value copy, so the lowered threshold does not reach the caller's own
    // settings.
    settings.minLod = kMosaicCalibrationFloor;
    MosaicNullGenome genome;
    genome.markers = static_cast<long>(markers.position.size());
    for (const MosaicEvent& event : CallMosaicEvents(markers, lrr, baf, settings))
        genome.lods.push_back(event.lod);
    return genome;
}

// Two genomes of 500000 markers with one event each, at LOD 3.5 and 4.5, have a total excess of 2:
// rate 2 / 1000000 and slope 2 / 2 = 1.
MosaicCalibration FitMosaicCalibration(const std::vector<MosaicNullGenome>& nulls) {
    long markers = 0;
    long events = 0;
    double excess = 0.0;
    for (const MosaicNullGenome& genome : nulls) {
        markers += genome.markers;
        events += static_cast<long>(genome.lods.size());
        for (const double lod : genome.lods) excess += lod - kMosaicCalibrationFloor;
    }
    if (markers < 1) markers = 1;
    // An event exactly at the floor adds no excess; the slope stays finite all the same.
    if (events == 0 || excess <= 0.0) {
        // Setting the excess equal to the event count makes the slope exactly 1.
        events = events == 0 ? 1 : events;
        excess = static_cast<double>(events);
    }
    return MosaicCalibration{static_cast<double>(events) / static_cast<double>(markers),
                             static_cast<double>(events) / excess};
}

// With rate 0.000002, slope 1 and 500000 markers, LOD 3 gives 1 event and LOD 5 gives exp(-2),
// about 0.14.
double ExpectedMosaicNullEvents(const MosaicCalibration& calibration, long markers, double lod) {
    return static_cast<double>(markers) * calibration.rate *
           std::exp(-calibration.slope * (lod - kMosaicCalibrationFloor));
}

std::string MosaicCalibrationPath(const std::string& mapPath) {
    return mapPath + ".mosaic.calibration";
}

void WriteMosaicCalibration(const std::string& path, const MosaicCalibration& calibration) {
    // The 3 in this text is kMosaicCalibrationFloor written out, so the two must change together.
    std::string text =
        "# mosaic events per null genome at LOD >= x: rate x markers x exp(-slope (x - 3))\n"
        "events\t";
    AppendShortestDouble(text, calibration.rate);
    text += '\t';
    AppendShortestDouble(text, calibration.slope);
    text += '\n';
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closed before the test, so that a failure to flush the buffered text is noticed too.
    out.close();
    if (!out) throw InputError("Could not write the mosaic calibration file " + path);
}

MosaicCalibration ReadMosaicCalibration(const std::string& path, ContentDigest* digest) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("Mosaic calibration file " + path + " could not be opened");
    // Has to come before the first line is read, as the checksum is taken during reading.
    if (digest != nullptr) lines.checksumContent();
    MosaicCalibration calibration;
    bool seen = false;
    std::string_view line;
    std::vector<std::string_view> fields;
    while (lines.next(line)) {
        SplitWords(line, fields);
        // The empty test must stay first: a blank line has no fields[0].
        if (fields.empty() || fields[0].starts_with("#")) continue;
        const std::string where = "Mosaic calibration file " + path + " line " +
                                  std::to_string(lines.lineNumber());
        if (fields[0] != "events" || fields.size() != 3)
            throw InputError(where + ": expected \"events\", a rate and a slope");
        if (seen) throw InputError(where + ": events given twice");
        if (!ParsePositiveDouble(fields[1], calibration.rate) ||
            !ParsePositiveDouble(fields[2], calibration.slope))
            throw InputError(where + ": the rate and the slope must be positive numbers");
        seen = true;
    }
    if (!seen) throw InputError("Mosaic calibration file " + path + " lacks the events line");
    // Reached only after the last line has been read and accepted; when an error is thrown, the
    // caller's digest stays untouched.
    if (digest != nullptr) *digest = lines.digest();
    return calibration;
}

}  // namespace arraycnv
