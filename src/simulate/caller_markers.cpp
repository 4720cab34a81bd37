/*
 * Reads a map file a second time through the caller's own store and compares the result, name by
 * name, with the map the simulator already holds. The first difference on the lowest-numbered
 * chromosome ends the check with an error.
 */
#include "simulate/caller_markers.h"

#include "tool/quiet_standard_error.h"
#include "text_io/input_error.h"
#include "store/intensity.h"

namespace arraycnv {
namespace {

std::string NameOrNone(const std::string* name) { return name ? "'" + *name + "'" : "none"; }

}  // namespace

void CheckCallerReadsMapAlike(const std::string& path, const MarkerMap& map,
                              MarkerNamingRule names) {
    Intensity store;
    {
        // The inner block limits the quieting of standard error to the caller's read.
        QuietStandardError quiet;
        store.InitialIntensity(map.autosomes());
        store.readMAPFile(path, nullptr, names);
    }
    const std::vector<int> starts = ChromosomeStarts(map);
    for (int c = 1; c <= map.autosomes(); ++c) {
        const int ours = starts[c + 1] - starts[c];
        const int callers = store.markerCount[c];
        // Stops at the first differing name or at the end of the shorter list. With 5 markers
        // here, 4 for the caller and those 4 alike, i ends at 4, and the message gives index 5
        // with "none" for the caller.
        int i = 0;
        while (i < ours && i < callers && store.markerName[c][i] == map.name[starts[c] + i]) ++i;
        if (i == ours && i == callers) continue;
        // A named copy, because the pointer below must stay valid until the message is built.
        const std::string callerName(i < callers ? store.markerName[c][i] : std::string_view());
        const std::string* caller = i < callers ? &callerName : nullptr;
        const std::string* simulator = i < ours ? &map.name[starts[c] + i] : nullptr;
        throw InputError("Marker map " + path + ": the caller reads chromosome " +
                         std::to_string(c) + " as " + std::to_string(callers) +
                         " markers, the simulator as " + std::to_string(ours) + "; marker index " +
                         std::to_string(i + 1) + " is " + NameOrNone(caller) + " for the caller, " +
                         NameOrNone(simulator) +
                         " here (a repeated name, a label that is no autosome or a frequency that "
                         "is no number?), so the truth would not match the calls");
    }
}

}  // namespace arraycnv
