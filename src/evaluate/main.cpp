#include <algorithm>
#include <fstream>
#include <iostream>

#include "evaluate/evaluate_options.h"
#include "evaluate/evaluation.h"
#include "evaluate/report.h"
#include "evaluate/sample_ids.h"
#include "tool/companion_tool.h"
#include "tool/tool_version.h"
#include "store/input_error.h"
#include "store/results_file.h"
#include "store/truth_file.h"

namespace arraycnv {
namespace {

template <typename Write>
void WriteFile(const std::string& path, Write write) {
    std::ofstream out(path);
    if (!out) throw InputError("Output file " + path + " could not be created");
    write(out);
    out.close();
    if (!out) throw InputError("Output file " + path + " could not be written");
}

void Run(const EvaluateOptions& options) {
    const std::vector<TruthCnv> truth = ReadTruthFile(options.truthPath);
    std::vector<ResultRow> calls = ReadResultsFile(options.resultsPath);
    if (options.maxP) DropCallsAboveP(calls, *options.maxP);
    std::optional<std::set<std::string>> samples;
    if (!options.sampleListPath.empty()) samples = ReadSampleIds(options.sampleListPath);
    if (samples) {
        const auto outside = std::count_if(calls.begin(), calls.end(), [&](const ResultRow& r) {
            return samples->count(r.sample) == 0;
        });
        if (outside > 0)
            std::cerr << "arraycnv-evaluate: warning: " << outside << " calls of samples not in "
                      << options.sampleListPath << " are not counted\n";
    }
    const Evaluation evaluation = Evaluate(truth, calls, samples);
    WriteAccuracyTable(std::cout, evaluation, options.maxP);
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
        const EvaluateOptions options = ParseEvaluateOptions(argc, argv);
        if (options.help) {
            WriteEvaluateUsage(std::cout);
            return 0;
        }
        if (options.version) {
            std::cout << VersionText("arraycnv-evaluate");
            return 0;
        }
        Run(options);
        return 0;
    });
}
