/*
 * Carries out one parsed command line. The split commands hand their input to a splitter and print
 * its summary on standard error; the others first load the results file into rows and then turn
 * those into BED, rawcnv or VCF output. Defaults are not filled in here, so the options must
 * already have been through ParseConvertOptions.
 */
#include "convert/convert_command.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "convert/bed_output.h"
#include "convert/cohort_samples.h"
#include "convert/contig_lengths.h"
#include "convert/final_report.h"
#include "convert/genome_file.h"
#include "convert/map_contigs.h"
#include "convert/map_vcf.h"
#include "convert/rawcnv_output.h"
#include "convert/staged_file.h"
#include "convert/text_output.h"
#include "convert/vcf_input.h"
#include "convert/vcf_output.h"
#include "text_io/input_error.h"
#include "reference_folder/reference_manifest.h"
#include "formats/results_file.h"
#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

bool IsSplitCommand(const std::string& command) { return command == "report" || command == "vcf"; }

// The BED, and beside it the genome file that bedtools -sorted -g needs, except where the
// BED goes to standard output or a device.
void WriteBed(const std::vector<ResultRow>& rows, const ConvertOptions& options) {
    const std::string bed = BedText(rows, options.chrPrefix);
    if (options.output == "-" || IsSystemPath(options.output)) {
        WriteTextOutput(options.output, bed);
        return;
    }
    // Without a map the contig list stays empty and GenomeText has only the rows to go by.
    const std::vector<MapContig> contigs = options.mapPath.empty() ? std::vector<MapContig>()
                                                                   : MapContigs(options.mapPath);
    // Both texts are finished before WriteTextFiles is entered, so a fault while the genome text
    // is made comes before any write.
    WriteTextFiles(
        {TextFile{options.output, bed},
         TextFile{GenomePathOf(options.output), GenomeText(rows, contigs, options.chrPrefix)}});
}

void ReportSplit(const SplitSummary& summary, const SplitOutputs& outputs) {
    std::fprintf(stderr,
                 "Wrote %d intensity files (%lld marker lines) to %s and the sample list %s\n",
                 summary.samples, static_cast<long long>(summary.records), outputs.dir.c_str(),
                 outputs.listPath.c_str());
}

}  // namespace

int RunConvert(const ConvertOptions& options) {
    const std::string& c = options.command;
    if (IsSplitCommand(c)) {
        const SplitOutputs outputs{options.outDir, options.listPath, options.mapPath};
        const SplitSummary summary = c == "report"
                                         ? SplitFinalReport(options.input, outputs, !options.quiet)
                                         : SplitVcf(options.input, outputs, !options.quiet);
        ReportSplit(summary, outputs);
        return 0;
    }
    const std::vector<ResultRow> rows = ReadResultsFile(options.input);
    // The last branch takes whatever is neither bed nor rawcnv as vcf-out. It relies on Validate
    // having refused unknown commands.
    if (c == "bed")
        WriteBed(rows, options);
    else if (c == "rawcnv")
        WriteTextOutput(options.output, RawcnvText(rows));
    else {
        // Read before the VCF is opened, so a bad table leaves no half-written file.
        std::vector<FamilyClass> family;
        if (!options.familyPath.empty()) family = ReadFamilyClasses(options.familyPath);
        std::optional<MosaicTableInput> mosaic;
        if (!options.mosaicPath.empty())
            mosaic.emplace(
                MosaicTableInput{options.mosaicPath, ReadMosaicTable(options.mosaicPath)});
        const std::optional<Cohort> cohort = options.samplesPath.empty()
                                                 ? std::nullopt
                                                 : std::optional(ReadCohort(options.samplesPath));
        // The settings hold pointers to cohort, family and mosaic, so these locals must outlive
        // the write below. A null pointer means that the option was not given. The family vector
        // is empty both without the option and for a table without rows, which is why its pointer
        // is chosen by the path and not by the vector's size.
        CohortVcfSettings settings{cohort ? &*cohort : nullptr, options.maxP,
                                   options.familyPath.empty() ? nullptr : &family};
        if (mosaic) settings.mosaic = &*mosaic;
        WriteCallsVcfOfMap(rows, options.mapPath, options.chrPrefix, options.output, settings,
                           options.assembly);
    }
    return 0;
}

}  // namespace arraycnv
