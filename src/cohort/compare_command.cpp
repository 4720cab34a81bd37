/*
 * Compares two call sets and reports, per sample, how many calls of one the other confirms. The
 * calls are matched once in each direction, giving two vectors of flags, one parallel to A's
 * sample calls and one to B's. Those flags feed both the table of counts and the optional files of
 * shared or unshared calls. Format checks come before the matching, and the matching before any
 * output.
 */
#include "cohort/compare_command.h"

#include <cstdio>
#include <iostream>
#include <map>

#include "cli/option_binders.h"
#include "cohort/call_matching.h"
#include "cohort/command_line.h"
#include "convert/text_output.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

constexpr double kDefaultOverlap = 0.5;

struct CompareOptions {
    double overlap = kDefaultOverlap;
    std::string outPath = "-";
    std::string onlyAPath;
    std::string onlyBPath;
    std::string sharedPath;
    std::string a;
    std::string b;
};

// The setters write into o by reference, so o must outlive the table's parsing. The same function
// serves the help text, where a default-made o supplies the defaults shown.
OptionTable CompareOptionTable(CompareOptions& o) {
    OptionTable t;
    // The lower bound 1e-9 stands for the open end of (0, 1], so an overlap of 0 is refused.
    t.value("--overlap", "R", "least reciprocal overlap, in (0, 1]", ShowDouble(o.overlap),
            DoubleInto(o.overlap, "--overlap", 1e-9, 1.0));
    t.value("--only-a", "FILE", "A's calls that B lacks, in A's format", nullptr,
            TextInto(o.onlyAPath, "--only-a"));
    t.value("--only-b", "FILE", "B's calls that A lacks, in B's format", nullptr,
            TextInto(o.onlyBPath, "--only-b"));
    t.value("--shared", "FILE", "A's calls that B has, in A's format", nullptr,
            TextInto(o.sharedPath, "--shared"));
    t.value("--out", "TABLE", "the table, - for standard output", ShowText(o.outPath),
            TextInto(o.outPath, "--out"));
    t.alias("--out", "-o");
    return t;
}

CompareOptions ParseCompareOptions(const std::vector<std::string>& args) {
    CompareOptions o;
    std::vector<std::string> inputs;
    OptionTable table = CompareOptionTable(o);
    ParseCommandArguments(table, args, inputs);
    RequireInputs(inputs, 2, "two calls files, A and B");
    o.a = inputs[0];
    o.b = inputs[1];
    return o;
}

// Calls of one sample (or all) in A and B, and how many of each the other set holds.
struct Tally {
    // The two shared counts can differ: by the rule in the help text, a 100-base call in A split
    // into two adjacent 50-base calls in B gives sharedA 1 and sharedB 2 at an overlap of 0.5.
    int a = 0, b = 0, sharedA = 0, sharedB = 0;
};

// A sample without calls in one set has no share to give, and NA also avoids dividing by zero. The
// cast keeps the division from truncating: 3 of 4 gives 0.7500, not 0.
std::string Share(int part, int whole) {
    if (whole == 0) return "NA";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(part) / whole);
    return text;
}

std::string TallyRow(const std::string& sample, const Tally& t) {
    return sample + '\t' + std::to_string(t.a) + '\t' + std::to_string(t.b) + '\t' +
           std::to_string(t.sharedA) + '\t' + std::to_string(t.sharedB) + '\t' +
           std::to_string(t.a - t.sharedA) + '\t' + std::to_string(t.b - t.sharedB) + '\t' +
           Share(t.sharedA, t.a) + '\t' + Share(t.sharedB, t.b) + '\n';
}

// inB must run parallel to SampleCalls(a), and inA to SampleCalls(b). Rows come from the calls
// themselves, so a sample with calls in just one set still gets a row, with zeros and NA for the
// other, and a sample with none in either gets no row.
std::string CompareTable(const CallSet& a, const CallSet& b, const std::vector<bool>& inB,
                         const std::vector<bool>& inA) {
    // The map's order sorts the rows by sample name, whatever the order of the calls.
    std::map<std::string, Tally> bySample;
    Tally all;
    for (std::size_t i = 0; i < SampleCalls(a).size(); ++i) {
        Tally& t = bySample[SampleCalls(a)[i].sample];
        ++t.a;
        t.sharedA += inB[i];
    }
    for (std::size_t i = 0; i < SampleCalls(b).size(); ++i) {
        Tally& t = bySample[SampleCalls(b)[i].sample];
        ++t.b;
        t.sharedB += inA[i];
    }
    std::string text =
        "sample\tcalls_a\tcalls_b\tshared_a\tshared_b\tonly_a\tonly_b\tshare_a_in_b\tshare_b_in_"
        "a\n";
    for (const auto& [sample, t] : bySample) {
        text += TallyRow(sample, t);
        all.a += t.a;
        all.b += t.b;
        all.sharedA += t.sharedA;
        all.sharedB += t.sharedB;
    }
    // The shares of this row come from the summed counts, not from averaging the samples' shares:
    // 1 of 1 and 0 of 3 give 0.2500, not 0.5000.
    return text + TallyRow("#all", all);
}

// The calls of set whose flag is `want`.
std::vector<const Call*> CallsFlagged(const CallSet& set, const std::vector<bool>& flags,
                                      bool want) {
    // The flags were made from SampleCalls(set) but index set.calls here, so the two lists must
    // run parallel. The pointers lead into set.calls and hold while the set lives unchanged.
    std::vector<const Call*> calls;
    for (std::size_t i = 0; i < set.calls.size(); ++i)
        if (flags[i] == want) calls.push_back(&set.calls[i]);
    return calls;
}

}  // namespace

std::string CompareUsage() {
    CompareOptions defaults;
    return CompareOptionTable(defaults).help(
        "Usage: arraycnv-cohort compare [options] A B [-o TABLE]\n"
        "\n"
        "Compares two call sets of the same samples (results files, calls tables, or the\n"
        "carriers of a CNV VCF's genotypes). A call is shared when the other set has a\n"
        "call of the same sample, chromosome and direction (loss or gain) that overlaps it\n"
        "reciprocally by at least --overlap. Writes per sample the calls of A and B, those\n"
        "shared and those in one set only, the share of each set the other confirms, and a\n"
        "last row #all over every sample.\n");
}

int RunCompareCommand(const std::vector<std::string>& args) {
    const CompareOptions o = ParseCompareOptions(args);
    const CallSet a = ReadCallSet(o.a);
    const CallSet b = ReadCallSet(o.b);
    // The files asked for are in the format of the set they come from, so the set's format is
    // checked first, and a refusal comes before anything is written.
    if (!o.onlyAPath.empty() || !o.sharedPath.empty()) RequireCallsFile(a, "--only-a and --shared");
    if (!o.onlyBPath.empty()) RequireCallsFile(b, "--only-b");
    const std::vector<bool> inB = MatchedCalls(SampleCalls(a), SampleCalls(b), o.overlap);
    const std::vector<bool> inA = MatchedCalls(SampleCalls(b), SampleCalls(a), o.overlap);
    std::vector<TextFile> files;
    if (!o.onlyAPath.empty())
        files.push_back({o.onlyAPath, CallSetText(a, CallsFlagged(a, inB, false))});
    if (!o.onlyBPath.empty())
        files.push_back({o.onlyBPath, CallSetText(b, CallsFlagged(b, inA, false))});
    if (!o.sharedPath.empty())
        files.push_back({o.sharedPath, CallSetText(a, CallsFlagged(a, inB, true))});
    // The table and the call files are written together: all whole or none.
    const std::string table = CompareTable(a, b, inB, inA);
    // A table bound for a file joins the same batch; "-" is kept out of it because it means
    // standard output, not a file name.
    if (o.outPath != "-") files.push_back({o.outPath, table});
    WriteTextFiles(files);
    // Printing comes after the files, so the table reaches standard output only once
    // WriteTextFiles has returned.
    if (o.outPath == "-") WriteTextOutput(o.outPath, table);
    return 0;
}

}  // namespace arraycnv
