#include "app/sample_reading.h"

#include "text_io/input_error.h"
#include "store/intensity_reader.h"

namespace arraycnv {
namespace {

// A sample file that holds fewer than 90% of the map's markers.
bool IsLowCoverage(long found, long mapMarkers) { return found * 10 < mapMarkers * 9; }

}  // namespace

bool ReadSample(const SamplePlan& plan, const SampleJob& job, SampleSignals& signals,
                std::ostream& err) {
    err << "\nReading File:... " << job.number << " ... " << job.pair.path << std::flush;
    const Intensity& store = plan.reference.store;
    const int mapMarkers = store.markerTotal();
    IntensityFileRead read;
    try {
        read = plan.sexCheck && plan.sexCheck->table.size() > 0
                   ? ReadIntensityFileWithExtraMarkers(store, job.pair.path, signals.lrr,
                                                       signals.baf, plan.sexCheck->table, signals.x)
                   : store.ReadIntensityFile(job.pair.path, signals.lrr, signals.baf);
        if (!read.opened) {
            err << IntensityFileNotOpened(job.pair.path, read.openError) << std::endl;
            return false;
        }
    } catch (const InputError& error) {
        // A bad sample file costs only that sample: the run goes on with the next pair.
        err << "\n" << error.what() << std::endl;
        return false;
    }
    // A file of no map marker (empty, compressed, of another array) would be called as a
    // sample with every value missing: it is not read.
    if (read.markersFound == 0) {
        err << "\nIntensity file " << job.pair.path << ": 0 of " << mapMarkers
            << " map markers found; the sample is not read" << std::endl;
        return false;
    }
    err << "...Done.  ";
    if (IsLowCoverage(read.markersFound, mapMarkers))
        err << "\nIntensity file " << job.pair.path << ": " << read.markersFound << " of "
            << mapMarkers << " map markers found (fewer than 90%); the others are missing";
    signals.id = job.pair.id;
    return true;
}

}  // namespace arraycnv
