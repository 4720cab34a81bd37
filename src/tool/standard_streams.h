#ifndef ARRAYCNV_TOOL_STANDARD_STREAMS_H
#define ARRAYCNV_TOOL_STANDARD_STREAMS_H

#include <string>

namespace arraycnv {

// Makes a write past the file size limit (ulimit -f) fail like a full disk, so that the
// writer reports it, instead of the signal ending the process without a word. Called first
// thing by every tool.
void ReportFileSizeLimitAsError();

// Ends a tool's run: flushes standard output and standard error (the C++ and the C streams)
// and checks that everything written to them arrived. When standard output failed, writes
// failureMessage to standard error; when either failed, returns 1, else status.
int FinishStandardStreams(int status, const std::string& failureMessage);

}  // namespace arraycnv

#endif
