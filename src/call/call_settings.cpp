/*
 * Defines the command line of the call command: which options exist, which CallSettings field each
 * one writes, and which combinations are refused. CallOptionTable binds the options to one
 * settings object in three groups, and the bound actions fill that object when they run. Validate
 * then checks the filled object as a whole, so it has to come after parsing and before RunCall
 * uses the settings.
 */
#include "call/call_settings.h"

#include "cli/option_binders.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

// Each option is bound by itself here, so several inputs can be filled at once; Validate is what
// holds a run to one of them.
void AddInputs(OptionTable& t, CallSettings& s) {
    t.section("Reference and input (one of --samples, --vcf, --report)");
    t.value("--reference", "DIR", "reference folder written by arraycnv-reference (required)",
            nullptr, TextInto(s.referenceDir, "--reference"));
    t.value("--samples", "LIST", "sample list: intensity file path and sample ID, pair after pair",
            nullptr, TextInto(s.samplesPath, "--samples"));
    t.value("--vcf", "FILE", "multi-sample VCF or BCF with FORMAT/LRR and FORMAT/BAF", nullptr,
            TextInto(s.vcfPath, "--vcf"));
    t.value("--report", "FILE", "vendor Final Report, plain or gzipped; - for standard input",
            nullptr, TextInto(s.reportPath, "--report"));
    t.value("--lrr-tag", "TAG", "--vcf: FORMAT field of the Log R Ratio", ShowText(s.lrrTag),
            TextInto(s.lrrTag, "--lrr-tag"));
    t.value("--baf-tag", "TAG", "--vcf: FORMAT field of the B Allele Frequency", ShowText(s.bafTag),
            TextInto(s.bafTag, "--baf-tag"));
    t.value("--sample-subset", "FILE", "--vcf: call only the sample IDs of FILE, one a line",
            nullptr, TextInto(s.sampleSubset, "--sample-subset"));
    t.value("--batch-samples", "N",
            "--vcf: samples decoded per pass over the file; 0: as many as fit in 512 MB (the "
            "batch called and the next, read meanwhile, hold 1 GB)",
            ShowInt(s.batchSamples), IntInto(s.batchSamples, "--batch-samples", 0, 1000000));
    // OpenInput compares this text with "position" and takes everything else as matching by name,
    // so a further choice needs a branch there too.
    t.value("--match", "BY",
            "--vcf: records meet markers by name or by position (chromosome "
            "and position)",
            ShowText(s.match), ChoiceInto(s.match, "--match", {"name", "position"}));
}

void AddCalling(OptionTable& t, CallSettings& s) {
    t.section("Calling");
    // ExtrasOf turns "hmm" and "refine" into a flag each, and "classic" is the case where neither
    // is set. A mode added here alone would therefore run as classic.
    t.value("--mode", "MODE",
            "hmm: the likelihood caller; refine: the detectors with boundary "
            "refinement; classic: the detectors",
            ShowText(s.mode), ChoiceInto(s.mode, "--mode", {"hmm", "refine", "classic"}));
    t.flag("--no-gc-adjust", "keep the LRR's GC wave even when the folder has a GC model",
           [&s] { s.noGcAdjust = true; });
    t.value("--min-markers", "N", "fewest markers of a call, 3 to 10", ShowInt(s.minMarkers),
            IntInto(s.minMarkers, "--min-markers", 3, 10));
    // With 1, RunInOrder does all the work in the calling thread. Higher values also set the VCF
    // reader's threads, which OpenInput caps: 16 gives 4 for decompression and 8 for the passes.
    t.value("--threads", "N", "samples called at a time; outputs as with 1", ShowInt(s.threads),
            IntInto(s.threads, "--threads", 1, 1024));
    t.value("--qc-max-lrr-sd", "X", "QC fails a sample whose LRR SD is above X",
            ShowDouble(s.qcMaxLrrSd), DoubleInto(s.qcMaxLrrSd, "--qc-max-lrr-sd", 0.0, 1e9));
    t.value("--qc-max-baf-drift", "X", "QC fails a sample whose BAF drift is above X",
            ShowDouble(s.qcMaxBafDrift),
            DoubleInto(s.qcMaxBafDrift, "--qc-max-baf-drift", 0.0, 1e9));
    t.value("--qc-max-wf", "X", "QC fails a sample whose |WF| is above X", ShowDouble(s.qcMaxWf),
            DoubleInto(s.qcMaxWf, "--qc-max-wf", 0.0, 1e9));
    t.value("--cache", "DIR",
            "folder of the reference's binary image (default: the reference "
            "folder)",
            nullptr, TextInto(s.cacheDir, "--cache"));
    t.flag("--no-cache", "read the reference's text files; no binary image",
           [&s] { s.noCache = true; });
}

void AddOutputs(OptionTable& t, CallSettings& s) {
    t.section("Outputs");
    t.value("-o", "PREFIX",
            "write PREFIX.calls.tsv, PREFIX.qc.tsv, PREFIX.pass.txt and PREFIX.results.txt "
            "(required)",
            nullptr, TextInto(s.prefix, "-o"));
    t.value("--vcf-out", "FILE", "the calls as a cohort VCF (.vcf, .vcf.gz) or BCF (.bcf)", nullptr,
            TextInto(s.vcfOut, "--vcf-out"));
    t.flag("--force", "replace outputs that exist", [&s] { s.force = true; });
    // RunKey in call_run.cpp holds the settings a resumed run must share with the stopped one.
    // --threads, --batch-samples and the cache options are not among them and may differ. A new
    // option that changes the outputs has to be added to that key, or one table could mix rows
    // made under two settings.
    t.flag("--resume", "continue a stopped run with the same options from its last whole sample",
           [&s] { s.resume = true; });
    // --quiet and --verbose write the same field, so when both are given the action that runs last
    // decides.
    t.flag("--quiet", "say only warnings and errors", [&s] { s.logLevel = LogLevel::kWarning; });
    t.flag("--verbose", "say how long each step took", [&s] { s.logLevel = LogLevel::kDebug; });
    t.flag("--help", "show this text", [&s] { s.help = true; });
    t.flag("--version", "show the version", [&s] { s.version = true; });
}

}  // namespace

// The flag actions capture settings by reference and write through it when they run, which is why
// a temporary must not be passed.
OptionTable CallOptionTable(CallSettings& settings) {
    OptionTable table;
    AddInputs(table, settings);
    AddCalling(table, settings);
    AddOutputs(table, settings);
    return table;
}

std::string CallUsageLine() {
    return "Usage: arraycnv call --reference DIR (--samples LIST | --vcf FILE | --report FILE)\n"
           "                     -o PREFIX [options]\n"
           "Calls copy-number variants in every sample of the input against the reference folder "
           "DIR,\nwith the likelihood caller by default, and writes the calls, the QC table and "
           "the list of\nsamples that pass QC under PREFIX.";
}

// Checks run from top to bottom and the first fault throws, so a user sees one message at a time.
// The help and version fields are not looked at: with --help alone this throws for the missing
// --reference, so a caller has to deal with those two beforehand.
void Validate(const CallSettings& s) {
    if (s.referenceDir.empty())
        throw UsageError("--reference DIR is required: a folder written by arraycnv-reference");
    // Each test counts as 0 or 1: --samples together with --vcf gives 1 + 1 + 0 = 2, which the
    // second check refuses.
    const int inputs = !s.samplesPath.empty() + !s.vcfPath.empty() + !s.reportPath.empty();
    if (inputs == 0) throw UsageError("one input is required: --samples, --vcf or --report");
    if (inputs > 1) throw UsageError("give one input only: --samples, --vcf or --report");
    if (s.prefix.empty()) throw UsageError("-o PREFIX is required");
    if (s.force && s.resume) throw UsageError("--force and --resume exclude each other");
    if (s.vcfPath.empty()) {
        // The settings don't record whether an option was given, only its value, so a fresh object
        // supplies the defaults to compare with. With --report, "--match position" is refused,
        // while "--match name" equals the default and passes. Another option that only --vcf reads
        // needs its own comparison here.
        const CallSettings defaults;
        if (s.lrrTag != defaults.lrrTag || s.bafTag != defaults.bafTag || !s.sampleSubset.empty() ||
            s.batchSamples != defaults.batchSamples || s.match != defaults.match)
            throw UsageError(
                "--lrr-tag, --baf-tag, --sample-subset, --batch-samples and --match "
                "read --vcf's file: give them with --vcf");
    }
}

}  // namespace arraycnv
