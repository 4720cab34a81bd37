#ifndef ARRAYCNV_APP_SAMPLE_READING_H
#define ARRAYCNV_APP_SAMPLE_READING_H

#include <ostream>

#include "app/sample_runner.h"
#include "pipeline/sample_call.h"

namespace arraycnv {

// Reads the job's sample file into signals (its X and Y markers too when the plan checks the
// sex), writing the reading messages to err. Returns false, after a message, when the file
// cannot be opened, is unusable (an InputError: the run goes on) or names no marker of the
// map; a file that names fewer than 90% of them is read, with a message that says so.
bool ReadSample(const SamplePlan& plan, const SampleJob& job, SampleSignals& signals,
                std::ostream& err);

}  // namespace arraycnv

#endif
