#ifndef ARRAYCNV_CONVERT_CONVERT_COMMAND_H
#define ARRAYCNV_CONVERT_CONVERT_COMMAND_H

#include <string>
#include <vector>

#include "store/chromosome_name.h"

namespace arraycnv {

// Settings of one arraycnv-convert run.
struct ConvertOptions {
    std::string command;  // report, vcf, bed, vcf-out or rawcnv
    std::string input;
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

// Parses the arguments after the program name. Returns an empty text on success, otherwise
// the one-line reason the command is malformed. With --help (or --version) anywhere it returns
// "" whatever else is wrong, with options.command the first word that is not an option.
std::string ParseConvertOptions(const std::vector<std::string>& args, ConvertOptions& options);

// The usage text, with the defaults: of every command, or only of `command` when that is one.
std::string ConvertUsage(const std::string& command = "");

// Runs a parsed command and returns the exit status (0). Throws InputError on bad input.
int RunConvert(const ConvertOptions& options);

}  // namespace arraycnv

#endif
