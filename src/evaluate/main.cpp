/*
 * Runs the evaluation from the command line: parses and validates the options, reads the inputs,
 * scores them and writes the tables. Run handles CNVs and passes over to RunMosaic when a mosaic
 * truth file is given. In both, the inputs are read before the first output, and the table on
 * standard output comes before the optional files. WriteFile serves those files and turns a failed
 * write into an exception.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <unordered_map>

#include "evaluate/evaluate_options.h"
#include "evaluate/evaluation.h"
#include "evaluate/mosaic_evaluation.h"
#include "evaluate/report.h"
#include "evaluate/sample_ids.h"
#include "cli/help_request.h"
#include "cli/run_log.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"
#include "formats/results_file.h"
#include "formats/sample_sexes.h"
#include "formats/truth_file.h"

namespace arraycnv {
namespace {

// write gets the open stream and need not check it, as the stream remembers a failure until the
// test after closing.
template <typename Write>
void WriteFile(const std::string& path, Write write) {
    std::ofstream out(path);
    if (!out) throw WriteFailure("Output file", path, errno, "created");
    write(out);
    // Buffered text may reach the disk only on closing, so testing the stream before close() could
    // miss a full disk.
    out.close();
    if (!out) throw WriteFailure("Output file", path);
}

// The sexes of the sex file, which must name every sample counted in truth or calls (and,
// with a sample list, only listed samples).
std::unordered_map<std::string, char> ReadSexesOfSamples(
    const std::string& path, const std::vector<TruthCnv>& truth,
    const std::vector<ResultRow>& calls, const std::optional<std::set<std::string>>& samples) {
    // Stays empty without a sample list; with one, it tells whether an ID of the sex file is
    // listed.
    std::function<bool(std::string_view)> listed;
    if (samples)
        listed = [&samples](std::string_view id) { return samples->count(std::string(id)) > 0; };
    std::unordered_map<std::string, char> sexes = ReadSampleSexes(path, listed);
    // Samples outside the list pass without a sex because they are not counted. For the others
    // this check secures what EvaluateBySex relies on when it looks up sexes with at().
    auto check = [&](const std::string& id) {
        if ((!samples || samples->count(id)) && !sexes.contains(id))
            throw InputError("Sex file " + path + " gives no sex for sample " + id);
    };
    for (const TruthCnv& t : truth) check(t.sample);
    for (const ResultRow& r : calls) check(r.sample);
    // Listed samples are checked too, so one that has neither a true CNV nor a call still needs a
    // sex.
    if (samples)
        for (const std::string& id : *samples) check(id);
    return sexes;
}

void RunMosaic(const EvaluateOptions& options) {
    const std::vector<MosaicTruthRow> truth = ReadMosaicTruth(options.mosaicTruthPath);
    const std::vector<MosaicTableRow> calls = ReadMosaicTable(options.mosaicCallsPath);
    std::optional<std::set<std::string>> samples;
    // An absent optional means that all samples count; it differs from an empty set, which would
    // count none.
    if (!options.sampleListPath.empty()) samples = ReadSampleIds(options.sampleListPath);
    const MosaicScore score = ScoreMosaicCalls(truth, calls, samples);
    WriteMosaicScore(std::cout, score);
    if (!options.tsvPath.empty())
        WriteFile(options.tsvPath, [&](std::ostream& out) { WriteMosaicScoreTsv(out, score); });
}

void Run(const EvaluateOptions& options, const RunLog& log) {
    if (!options.mosaicTruthPath.empty()) return RunMosaic(options);
    const std::vector<TruthCnv> truth = ReadTruthFile(options.truthPath);
    std::vector<ResultRow> calls = ReadResultsFile(options.resultsPath);
    // Filtering comes first, so the warning below, the sex check and all figures see only the
    // calls that are left. A sample whose calls were all dropped here needs no sex on their
    // account.
    if (options.maxP) DropCallsAboveP(calls, *options.maxP);
    std::optional<std::set<std::string>> samples;
    if (!options.sampleListPath.empty()) samples = ReadSampleIds(options.sampleListPath);
    if (samples) {
        const auto outside = std::count_if(calls.begin(), calls.end(), [&](const ResultRow& r) {
            return samples->count(r.sample) == 0;
        });
        // Evaluate leaves these calls out without a word, so this is where the user learns that
        // the list and the results differ.
        if (outside > 0)
            log.warning(std::to_string(outside) + " calls of samples not in " +
                        options.sampleListPath + " are not counted");
    }
    // Read before anything is written, so that a bad sex file leaves no table behind.
    std::optional<std::unordered_map<std::string, char>> sexes;
    if (!options.sexesPath.empty())
        sexes = ReadSexesOfSamples(options.sexesPath, truth, calls, samples);
    const Evaluation evaluation = Evaluate(truth, calls, samples);
    WriteAccuracyTable(std::cout, evaluation, options.maxP);
    if (sexes) WriteSexTable(std::cout, EvaluateBySex(truth, calls, samples, *sexes));
    // By now the table is already on standard output, so a path that cannot be written does not
    // cost the user the figures.
    if (!options.tsvPath.empty())
        WriteFile(options.tsvPath, [&](std::ostream& out) { WriteAccuracyTsv(out, evaluation); });
    if (!options.jsonPath.empty())
        WriteFile(options.jsonPath,
                  [&](std::ostream& out) { WriteAccuracyJson(out, evaluation, options.maxP); });
}

}  // namespace
}  // namespace arraycnv

int main(int argc, char** argv) {
    using namespace arraycnv;
    return RunCompanionTool("arraycnv-evaluate", [&] {
        // Declared before the table, whose callbacks write into it, so it also outlives the table.
        EvaluateOptions options;
        const OptionTable table = EvaluateOptionTable(options);
        // The lambda sets the same flag as --help, so both ways lead to the help branch below.
        ParseOrHelp(table, argc, argv, 1, [&options] { options.help = true; });
        // Help and version are answered before Validate, which would otherwise demand input files
        // for them.
        if (options.help) {
            std::cout << table.help(EvaluateUsageLine());
            return 0;
        }
        if (options.version) {
            std::cout << VersionText("arraycnv-evaluate");
            return 0;
        }
        Validate(options);
        Run(options, RunLog("arraycnv-evaluate", std::cerr));
        return 0;
    });
}
