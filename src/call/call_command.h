#ifndef ARRAYCNV_CALL_CALL_COMMAND_H
#define ARRAYCNV_CALL_CALL_COMMAND_H

namespace arraycnv {

// `arraycnv call`: argv[0] is the word "call", the options follow. Returns the exit status: 0
// for a whole run (samples that could not be read are named and skipped), 1 for a command
// line it refuses, a reference, input or output fault, or a run in which no sample could be
// read; 0 with --help and --version.
int RunCallCommand(int argc, const char* const* argv);

}  // namespace arraycnv

#endif
