#ifndef ARRAYCNV_STORE_INTENSITY_READER_H
#define ARRAYCNV_STORE_INTENSITY_READER_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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
                                                    const ExtraMarkerTable& table,
                                                    ExtraSignals& extra);

// Stores one sample's records given one at a time (a stream that holds many samples), as
// Intensity::ReadIntensityFile stores a file's: each at its marker by name (a marker named
// twice keeps its last record), a value that is no finite number making the marker missing,
// and markers no record names missing; with extraTable, the records of the names it holds
// and the map does not go to extra (NaN where missing).
class SampleRecords {
public:
    // Resets LRR and BAF (and extra) to missing for the store's markers. store, the vectors,
    // extraTable and extra must outlive this.
    SampleRecords(const Intensity& store, Vector<float>& LRR, Vector<float>& BAF,
                  const ExtraMarkerTable* extraTable = nullptr, ExtraSignals* extra = nullptr);
    ~SampleRecords();
    SampleRecords(const SampleRecords&) = delete;
    SampleRecords& operator=(const SampleRecords&) = delete;

    // Stores one record; the texts need not outlive the call.
    void add(std::string_view name, std::string_view baf, std::string_view lrr);
    // Distinct markers of the map the records named so far.
    int markersFound() const;

private:
    struct Writer;
    std::unique_ptr<Writer> writer_;
};

}  // namespace arraycnv

#endif
