#ifndef ARRAYCNV_STORE_INTENSITY_READER_H
#define ARRAYCNV_STORE_INTENSITY_READER_H

#include <cstddef>
#include <string>

#include "store/extra_markers.h"
#include "store/intensity.h"

namespace arraycnv {

// Intensity::ReadIntensityFile reading the file in blocks of blockSize bytes instead of the
// usual LineScanner::kDefaultBlockSize, and refusing lines of maxLineLength bytes or more.
// Small blocks put block edges, which the reader handles apart, inside records; the result
// is the same for every block size.
IntensityFileRead ReadIntensityFileInBlocks(const Intensity& store, const std::string& path,
                                            Vector<float>& LRR, Vector<float>& BAF,
                                            std::size_t blockSize,
                                            std::size_t maxLineLength = kMaxSampleLineLength,
                                            const ExtraMarkerTable* extraTable = nullptr,
                                            ExtraSignals* extra = nullptr);

// Intensity::ReadIntensityFile that also stores, in extra, the records of the names table
// holds and the map does not (a marker named twice keeps its last record).
IntensityFileRead ReadIntensityFileWithExtraMarkers(const Intensity& store, const std::string& path,
                                                   Vector<float>& LRR, Vector<float>& BAF,
                                                   const ExtraMarkerTable& table, ExtraSignals& extra);

}  // namespace arraycnv

#endif
