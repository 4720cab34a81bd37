#ifndef ARRAYCNV_CALL_CALL_RUN_H
#define ARRAYCNV_CALL_CALL_RUN_H

#include "app/options.h"
#include "app/reference_folder.h"
#include "call/call_settings.h"
#include "cli/run_log.h"

namespace arraycnv {

// The reference side of a call run, resolved by its entry.
struct CallPlanRequest {
    const ReferenceFolder* folder = nullptr;
    const RunSettings* classic =
        nullptr;  // the folder's file paths, as the classic entry names them
    bool gcAdjust = false;
};

// Opens the input and the outputs, loads the reference through the caller's own loading, and
// calls every sample with the caller's per-sample code, writing each whole sample to the
// outputs as it is done, in input order. Returns 0, or 1 when no sample could be read; throws
// InputError for a fault of the reference, the input or an output.
int RunCall(const CallSettings& settings, const CallPlanRequest& request, const RunLog& log);

}  // namespace arraycnv

#endif
