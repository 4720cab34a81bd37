#ifndef ARRAYCNV_BUILDER_REFERENCE_OPTIONS_H
#define ARRAYCNV_BUILDER_REFERENCE_OPTIONS_H

#include <string>
#include <vector>

#include "builder/reference_builder.h"

namespace arraycnv {

// A parsed command line of arraycnv-reference.
struct ReferenceCommand {
    bool help = false;
    bool version = false;
    ReferenceSettings settings;
};

// Parses and checks the arguments (without the program name). Throws UsageError with one
// message naming the option on an unknown option, a missing or malformed value, a value out
// of range, or conflicting options.
ReferenceCommand ParseReferenceArguments(const std::vector<std::string>& args);

// The options that decide the files of a build with these settings, every one spelled out
// (defaults too), as a command line that gives the same files again: for the manifest. The
// output folder, threads and progress bars change no file and are left out; values with
// characters a shell would read otherwise are single-quoted.
std::string ReferenceOptionsText(const ReferenceSettings& settings);

// The --help text, with the defaults of ReferenceSettings{}.
std::string ReferenceHelpText();

}  // namespace arraycnv

#endif
