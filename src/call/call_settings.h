#ifndef ARRAYCNV_CALL_CALL_SETTINGS_H
#define ARRAYCNV_CALL_CALL_SETTINGS_H

#include <string>

#include "cli/option_table.h"
#include "cli/run_log.h"

namespace arraycnv {

// Everything `arraycnv call` reads from its command line; the initialisers are the defaults
// --help shows.
struct CallSettings {
    std::string referenceDir;  // --reference DIR, required
    // Exactly one input.
    std::string samplesPath;   // --samples LIST: intensity file and sample ID pairs
    std::string vcfPath;       // --vcf FILE: a multi-sample VCF or BCF with LRR and BAF
    std::string reportPath;    // --report FILE: a vendor Final Report ("-": standard input)
    std::string prefix;        // -o PREFIX, required
    std::string mode = "hmm";  // hmm (the likelihood caller), refine or classic
    bool noGcAdjust = false;   // skip the GC adjustment the folder's GC model allows
    int threads = 1;
    int minMarkers = 3;                  // fewest markers of a call
    bool force = false;                  // replace outputs that exist
    bool resume = false;                 // continue a stopped run from its last whole sample
    std::string vcfOut;                  // --vcf-out FILE: the calls as a cohort VCF/BCF
    bool mosaic = false;                 // also the mosaic events, in PREFIX.mosaic.tsv
    std::string mosaicBuild = "GRCh37";  // the genome build of their arms' centromeres
    // --vcf's reading.
    std::string lrrTag = "LRR";
    std::string bafTag = "BAF";
    std::string sampleSubset;    // a file of sample IDs, one a line
    int batchSamples = 0;        // samples decoded per pass; 0: as many as fit in 1 GB
    std::string match = "name";  // name or position
    // The QC verdict's limits.
    double qcMaxLrrSd = 0.30;
    double qcMaxBafDrift = 0.01;
    double qcMaxWf = 0.05;
    std::string cacheDir;  // where the reference's binary image lives; empty: its folder
    bool noCache = false;
    LogLevel logLevel = LogLevel::kInfo;
    bool help = false;
    bool version = false;
};

// The options of `arraycnv call`, bound to settings (which must outlive the table).
OptionTable CallOptionTable(CallSettings& settings);

// The usage line --help starts with.
std::string CallUsageLine();

// Checks what no single option can: the reference and -o given, exactly one input, the
// --vcf reading options only with --vcf, --mosaic-build only with --mosaic, --force not with
// --resume. Throws UsageError with the first fault.
void Validate(const CallSettings& settings);

}  // namespace arraycnv

#endif
