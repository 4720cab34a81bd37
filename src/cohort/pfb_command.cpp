/*
 * Averages the B-allele frequencies of a cohort at each marker of a map and writes the map with
 * those means. The markers are read first, since BafMeans is built on them; then samples are added
 * from a list or from Final Report files, and the text is made once all are in. Progress and
 * warnings go to standard error.
 */
#include "cohort/pfb_command.h"

#include <iostream>

#include "cli/option_binders.h"
#include "cohort/baf_means.h"
#include "cohort/command_line.h"
#include "convert/text_output.h"
#include "text_io/input_error.h"
#include "formats/sample_list.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

struct PfbOptions {
    std::string mapPath;
    std::string listPath;
    std::vector<std::string> reports;
    std::string outPath = "-";
};

OptionTable PfbOptionTable(PfbOptions& o) {
    OptionTable t;
    // A null default marks an option that has no default value to show in the help.
    t.value("--map", "MAP", "markers: Name Chr Position (a PFB column is replaced) (required)",
            nullptr, TextInto(o.mapPath, "--map"));
    t.value(
        "--samples", "LIST",
        "a sample list of intensity files (arraycnv-convert report's files, or exports with "
        "a \"B Allele Freq\" column); else Final Report exports (plain or gzipped) as REPORT...",
        nullptr, TextInto(o.listPath, "--samples"));
    t.value("--out", "FILE", "output, - for standard output", ShowText(o.outPath),
            TextInto(o.outPath, "--out"));
    t.alias("--out", "-o");
    return t;
}

// What no single option can check: the map given, and one source of samples.
void Validate(const PfbOptions& o) {
    if (o.mapPath.empty()) throw UsageError("--map MAP is required");
    // Equal emptiness means both sources are missing or both are given, and either case is
    // refused.
    if (o.listPath.empty() == o.reports.empty())
        throw UsageError("give either --samples LIST or Final Report files, not both or neither");
}

PfbOptions ParsePfbOptions(const std::vector<std::string>& args) {
    PfbOptions o;
    OptionTable table = PfbOptionTable(o);
    // Arguments that belong to no option are collected as the report files, so Validate has to run
    // after this.
    ParseCommandArguments(table, args, o.reports);
    Validate(o);
    return o;
}

int AddSampleList(const std::string& path, BafMeans& means) {
    const auto list = ReadSampleList(path);
    if (!list) throw InputError("Sample list " + path + " could not be opened");
    for (const std::string& warning : list->warnings)
        std::cerr << "arraycnv-cohort pfb: warning: " << warning << '\n';
    for (const SamplePair& pair : list->pairs) means.addSampleFile(pair.path);
    // Counts the list's entries, one per file added, whether or not a file gives values at many
    // markers.
    return static_cast<int>(list->pairs.size());
}

}  // namespace

std::string PfbUsage() {
    PfbOptions defaults;
    return PfbOptionTable(defaults).help(
        "Usage: arraycnv-cohort pfb --map MAP (--samples LIST | REPORT...) [-o OUT]\n"
        "\n"
        "Estimates each marker's population B-allele frequency as the mean BAF of the\n"
        "cohort's samples that give it a value, and writes the map with it (Name, Chr,\n"
        "Position, PFB; NA where no sample gave a value), the reference builder's --map\n"
        "input. Warns when fewer than 20 samples are read.\n");
}

int RunPfbCommand(const std::vector<std::string>& args) {
    const PfbOptions o = ParsePfbOptions(args);
    const std::vector<MapMarker> markers = ReadMapMarkers(o.mapPath);
    BafMeans means(markers);
    int samples = 0;
    // Validate let just one source through, so one of these two steps does nothing. A report may
    // hold several samples, which is why its count comes from addFinalReport.
    if (!o.listPath.empty()) samples = AddSampleList(o.listPath, means);
    for (const std::string& report : o.reports) samples += means.addFinalReport(report);
    WriteTextOutput(o.outPath, means.mapText());
    std::cerr << "arraycnv-cohort pfb: " << samples << (samples == 1 ? " sample, " : " samples, ")
              << means.markersWithValues() << " of " << markers.size() << " markers with a value\n";
    // The map is already written at this point, and a small cohort leaves the exit status at 0.
    if (samples < kLeastPfbSamples)
        std::cerr << "arraycnv-cohort pfb: warning: only " << samples
                  << (samples == 1 ? " sample" : " samples") << "; frequencies from fewer than "
                  << kLeastPfbSamples << " are noisy\n";
    return 0;
}

}  // namespace arraycnv
