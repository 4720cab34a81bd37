#ifndef ARRAYCNV_CONVERT_CONVERT_OPTIONS_H
#define ARRAYCNV_CONVERT_CONVERT_OPTIONS_H

#include <string>
#include <string_view>
#include <vector>

#include "cli/option_table.h"
#include "store/chromosome_name.h"

namespace arraycnv {

// Settings of one arraycnv-convert run; the initialisers are the defaults --help shows.
struct ConvertOptions {
    std::string command;              // report, vcf, bed, vcf-out or rawcnv: the first operand
    std::vector<std::string> inputs;  // the operands after the command, as given
    std::string input;                // the one input, once validated
    std::string outDir = ".";
    std::string listPath;  // default <outDir>/sample_list.txt
    std::string mapPath;   // vcf: default <outDir>/marker_map.pfb; vcf-out: required
    std::string output = "-";
    std::string chrPrefix = kDefaultChrPrefix;  // bed and vcf-out alike
    std::string samplesPath;  // vcf-out --samples: the run's samples, or their quality/QC file
    double maxP = -1.0;       // vcf-out --max-p; negative when not given
    std::string familyPath;   // vcf-out --family: arraycnv-family table, classes as FORMAT FAMILY
    std::string assembly;     // vcf-out --assembly: the genome build, as ##reference
    std::string mosaicPath;   // vcf-out --mosaic: a mosaic table, its events as records too
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// The options of arraycnv-convert bound to options (which must outlive the table): of
// command alone (its own --help), or of every command when command is none of them (which is
// the table a command line is parsed with, so that an option given to the wrong command gets
// its own message from Validate).
OptionTable ConvertOptionTable(ConvertOptions& options, std::string_view command);

// Checks what no single option can: a known command with exactly one input, --map where the
// command needs or refuses it, the vcf-out options only with vcf-out. Throws UsageError with
// the first fault.
void Validate(const ConvertOptions& options);

// Parses argv[1..argc): options anywhere, the command and its input as operands. Unless
// --help or --version is given, validates the line, then sets input and the split commands'
// default list and map paths. Throws UsageError with the first fault; with -h or --help
// anywhere, a fault sets help instead (command then is the one named before the fault).
ConvertOptions ParseConvertOptions(int argc, const char* const* argv);

// The help text, generated from the table with the defaults: of every command, or only of
// command when that is one.
std::string ConvertUsage(const std::string& command = "");

}  // namespace arraycnv

#endif
