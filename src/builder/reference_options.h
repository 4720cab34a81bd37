#ifndef ARRAYCNV_BUILDER_REFERENCE_OPTIONS_H
#define ARRAYCNV_BUILDER_REFERENCE_OPTIONS_H

#include <string>
#include <vector>

#include "builder/reference_builder.h"
#include "cli/option_table.h"

namespace arraycnv {

// A parsed command line of arraycnv-reference.
struct ReferenceCommand {
    bool help = false;
    bool version = false;
    bool markersGiven = false;  // --markers given, which --map and --from-vcf exclude
    ReferenceSettings settings;
};

// The options of arraycnv-reference, bound to command (which must outlive the table). Each
// setter reads its value's form ("option --x: expected a number, ..."); ranges and options
// that exclude each other are Validate's. "--option=value" is read as well.
OptionTable ReferenceOptionTable(ReferenceCommand& command);

// Checks the values' ranges, the output folder's name and the options that exclude each
// other. Throws UsageError with the first fault, naming the option.
void Validate(const ReferenceCommand& command);

// Parses (through the table) and checks the arguments (without the program name). Throws
// UsageError with one message naming the option on an unknown option, a missing or malformed
// value, a value out of range, or conflicting options.
ReferenceCommand ParseReferenceArguments(const std::vector<std::string>& args);

// The options that decide the files of a build with these settings, every one spelled out
// (defaults too), as a command line that gives the same files again: for the manifest. The
// output folder, threads and progress bars change no file and are left out; values with
// characters a shell would read otherwise are single-quoted.
std::string ReferenceOptionsText(const ReferenceSettings& settings);

// The --help text, generated from the table with the defaults of ReferenceSettings{}.
std::string ReferenceHelpText();

}  // namespace arraycnv

#endif
