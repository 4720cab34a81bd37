/*
 * Reads one calls file, joins its fragmented calls and writes the result back in the input's
 * format. Options are parsed into a MergeOptions through a table bound to its fields, and the same
 * table built on defaults prints the help. The result goes to the chosen output and the summary to
 * standard error, so the two do not mix in a pipe.
 */
#include "cohort/merge_command.h"

#include <iostream>

#include "cli/option_binders.h"
#include "cohort/call_merge.h"
#include "cohort/command_line.h"
#include "convert/text_output.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

constexpr double kDefaultGapShare = 0.2;

struct MergeOptions {
    double gapShare = kDefaultGapShare;
    std::string outPath = "-";
    std::string input;
};

OptionTable MergeOptionTable(MergeOptions& o) {
    OptionTable t;
    t.value("--gap-share", "F", "in [0, 1]", ShowDouble(o.gapShare),
            DoubleInto(o.gapShare, "--gap-share", 0.0, 1.0));
    t.value("--out", "FILE", "output in the input's format, - for standard output",
            ShowText(o.outPath), TextInto(o.outPath, "--out"));
    t.alias("--out", "-o");
    return t;
}

MergeOptions ParseMergeOptions(const std::vector<std::string>& args) {
    MergeOptions o;
    std::vector<std::string> inputs;
    // The table writes into o, so o has to stay in place until parsing is done.
    OptionTable table = MergeOptionTable(o);
    ParseCommandArguments(table, args, inputs);
    RequireInputs(inputs, 1, "one calls file");
    o.input = inputs[0];
    return o;
}

}  // namespace

std::string MergeUsage() {
    MergeOptions defaults;
    return MergeOptionTable(defaults).help(
        "Usage: arraycnv-cohort merge [--gap-share F] CALLS [-o OUT]\n"
        "\n"
        "Joins the fragments of a CNV: calls of one sample, chromosome and copy number whose\n"
        "gap is at most F of the length they span together, again and again in order of start.\n"
        "A joined call spans its parts, keeps the strongest part's score, second score and\n"
        "QUAL and the least p; other calls are written unchanged, all in input order.\n");
}

int RunMergeCommand(const std::vector<std::string>& args) {
    const MergeOptions o = ParseMergeOptions(args);
    CallSet set = ReadCallSet(o.input);
    RequireCallsFile(set, "merge");
    std::vector<MergedCall> merged = MergeCalls(set.calls, o.gapShare);
    int joined = 0;
    for (MergedCall& m : merged)
        if (m.parts > 1) {
            // A joined call no longer matches its input line, so its text is made anew; the others
            // keep theirs.
            m.call.text = CallLine(set, m.call);
            // Counts the fragments, not the calls they became: one call of 3 parts adds 3.
            joined += m.parts;
        }
    // These pointers go into merged, which must not grow or be reordered until the text is
    // written.
    std::vector<const Call*> calls;
    for (const MergedCall& m : merged) calls.push_back(&m.call);
    WriteTextOutput(o.outPath, CallSetText(set, calls));
    std::cerr << "arraycnv-cohort merge: " << set.calls.size() << " calls in, " << merged.size()
              << " out (" << joined << " joined)\n";
    return 0;
}

}  // namespace arraycnv
