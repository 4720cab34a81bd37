/*
 * Keeps the calls of one file that meet the limits given on the command line and writes them back
 * in the input's format. Option setters fill the limits, which are checked against the file's
 * format before any call is tested. Each call then goes through DropReason, which names the first
 * limit it fails, and after that through the set of samples that passed QC. Kept calls are passed
 * on as pointers into the set read, and the reasons are counted for a summary on standard error.
 */
#include "cohort/filter_command.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "cli/option_binders.h"
#include "cohort/bed_regions.h"
#include "cohort/command_line.h"
#include "convert/cohort_samples.h"
#include "convert/text_output.h"
#include "text_io/input_error.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

struct FilterOptions {
    CallLimits limits;
    std::string qcPath;
    std::string excludePath;
    double excludeShare = 0.5;
    std::string outPath = "-";
    std::string input;
};

// Splits at commas and drops duplicates. An empty item inside the list is refused, so "del,,dup"
// throws, while a trailing comma as in "del," adds no item and passes. An empty list gives no
// words and is caught after the loop.
std::set<std::string> TypeWords(const std::string& option, const std::string& list) {
    std::set<std::string> words;
    std::stringstream items(list);
    for (std::string word; std::getline(items, word, ',');) {
        if (word != "homdel" && word != "del" && word != "dup")
            throw UsageError("option " + option +
                             ": expected a comma-separated list of homdel, del, dup, got '" + list +
                             "'");
        words.insert(word);
    }
    if (words.empty()) throw UsageError("option " + option + " needs at least one type");
    return words;
}

// Stores a length in base pairs, capped far inside long long.
std::function<void(std::string_view)> LengthInto(long long& field, const char* option) {
    return [&field, option](std::string_view text) {
        // Without the cap, 18446744073709551615 would convert to -1, and as a greatest length it
        // would drop calls of any length.
        field = static_cast<long long>(
            std::min<std::uint64_t>(Uint64Value(option, text), std::uint64_t{1} << 62));
    };
}

// The setters keep references to the fields of l, so l must stay in place until parsing is done.
void AddCallLimits(OptionTable& t, CallLimits& l) {
    t.value("--min-length", "BP", "least length (end - start + 1)", nullptr,
            LengthInto(l.minLength, "--min-length"));
    t.value("--max-length", "BP", "greatest length", nullptr,
            LengthInto(l.maxLength, "--max-length"));
    t.value("--min-markers", "N", "least markers", nullptr,
            IntInto(l.minMarkers, "--min-markers", 0, 1 << 30));
    t.value("--min-score", "S", "least score (results: the first score)", nullptr,
            DoubleInto(l.minScore, "--min-score", -1e300, 1e300));
    t.value("--max-p", "P", "greatest p-value (calls without one are kept)", nullptr,
            DoubleInto(l.maxP, "--max-p", 0.0, 1.0));
    t.value("--min-qual", "Q", "least QUAL (calls table only; calls without one are dropped)",
            nullptr, [&l](std::string_view text) {
                l.minQual = DoubleValue("--min-qual", text, -1e300, 1e300);
                // The flag is needed beside the number: DropReason drops calls without QUAL when a
                // limit was given, and the default of minus infinity could not tell that case
                // apart.
                l.qualGiven = true;
            });
    t.value("--type", "LIST", "comma-separated homdel (CN 0), del (CN 1), dup (gains)", nullptr,
            [&l](std::string_view text) { l.types = TypeWords("--type", std::string(text)); });
    t.flag("--passed", "only calls whose qc column says pass (calls table only)",
           [&l] { l.passedOnly = true; });
}

OptionTable FilterOptionTable(FilterOptions& o) {
    OptionTable t;
    AddCallLimits(t, o.limits);
    t.value("--qc", "FILE",
            "only calls of samples that passed in a QC table, the caller's quality lines or a "
            "sample list",
            nullptr, TextInto(o.qcPath, "--qc"));
    t.value("--exclude", "BED",
            "drop calls that these regions (centromeres, segmental duplications) cover by at "
            "least --exclude-share of their bases",
            nullptr, TextInto(o.excludePath, "--exclude"));
    t.value("--exclude-share", "F", "in (0, 1]", ShowDouble(o.excludeShare),
            DoubleInto(o.excludeShare, "--exclude-share", 1e-9, 1.0));
    t.value("--out", "FILE", "output, - for standard output", ShowText(o.outPath),
            TextInto(o.outPath, "--out"));
    t.alias("--out", "-o");
    return t;
}

// The table's setters point into o, so parsing must finish before o is returned.
FilterOptions ParseFilterOptions(const std::vector<std::string>& args) {
    FilterOptions o;
    std::vector<std::string> inputs;
    OptionTable table = FilterOptionTable(o);
    ParseCommandArguments(table, args, inputs);
    RequireInputs(inputs, 1, "one calls file");
    o.input = inputs[0];
    return o;
}

// Loads the regions into an index whose ids are positions in intervals.
ExcludedRegions ReadExcludedRegions(const std::string& path, double share) {
    ExcludedRegions excluded;
    excluded.share = share;
    for (const BedRegion& region : ReadBedRegions(path, false)) {
        // The size before the append is the id of the interval about to be stored. Appending first
        // would make each id one too high.
        excluded.index.add(region.chr, region.begin, region.end, excluded.intervals.size());
        excluded.intervals.emplace_back(region.begin, region.end);
    }
    // The index is built once, after the last add and before any lookup.
    excluded.index.build();
    return excluded;
}

// The share is measured against the call's own length, not the region's: with a share of 0.5, a
// call of 100 bases is dropped from 50 covered bases on, however large the regions are.
bool InExcludedRegions(const Call& call, const ExcludedRegions& excluded) {
    // Calls count from 1 with the end included, the regions from 0 with the end excluded. A call
    // from 101 to 200 becomes 100 to 200, still 100 bases; the end needs no change.
    const long long begin = call.start - 1;
    std::vector<std::pair<long long, long long>> hits;
    for (std::size_t id : excluded.index.overlapping(call.chr, begin, call.end))
        hits.push_back(excluded.intervals[id]);
    if (hits.empty()) return false;
    return static_cast<double>(CoveredBases(begin, call.end, hits)) >=
           excluded.share * call.length();
}

// The samples of a QC file that passed.
std::set<std::string> PassedSamples(const std::string& path) {
    // A sample the QC file does not list is missing from this set just like one that failed, so
    // its calls are dropped too.
    std::set<std::string> passed;
    for (const CohortSample& sample : ReadCohort(path).samples)
        if (sample.called) passed.insert(sample.id);
    return passed;
}

// A limit on a column the format lacks is an error here, since DropReason would otherwise judge
// calls by values the file did not give. A VCF may still be filtered by QUAL, but not by --passed
// or --qc, as one record stands for many samples.
void CheckLimitsFitFormat(const FilterOptions& o, const CallSet& set) {
    if (set.format == CallFormat::kVcf && (o.limits.passedOnly || !o.qcPath.empty()))
        throw InputError(
            set.path + " is a VCF, whose records are the cohort's: --passed and --qc keep samples");
    if (set.format != CallFormat::kResults) return;
    if (o.limits.qualGiven)
        throw InputError("Results file " + set.path +
                         " has no QUAL: --min-qual needs a calls table");
    if (o.limits.passedOnly)
        throw InputError(
            "Results file " + set.path +
            " has no qc verdicts (it holds only samples that passed): --passed needs a calls "
            "table; give the run's QC table with --qc instead");
}

}  // namespace

const char* CallTypeWord(const Call& call) {
    // Tested before the loss check so that no copies gets its own word: --type del does not keep
    // homdel calls, and a user who wants both must list both.
    if (call.copies == 0) return "homdel";
    return IsLossCall(call) ? "del" : "dup";
}

// The whole word must match after lowering its case, so an empty verdict or one with a space
// around it does not pass.
bool QcVerdictPasses(const std::string& verdict) {
    std::string lower = verdict;
    // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
    // can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == "pass" || lower == "passed" || lower == "yes" || lower == "true" ||
           lower == "ok" || lower == "1";
}

// The order of the tests decides the reason reported: a call too short and also low in score
// counts as "length". The region lookup comes last and is made just for calls that met the limits
// before it. A null excluded skips it.
std::string DropReason(const Call& call, const CallLimits& limits,
                       const ExcludedRegions* excluded) {
    if (call.length() < limits.minLength || call.length() > limits.maxLength) return "length";
    if (call.markers < limits.minMarkers) return "markers";
    if (call.score < limits.minScore) return "score";
    if (call.p > limits.maxP) return "p";  // NaN compares false: a call without p stays
    // Written as a negated >= so that a NaN fails: a call without QUAL is dropped, the opposite of
    // the p-value test above.
    if (limits.qualGiven && !(call.qual >= limits.minQual)) return "qual";
    if (!limits.types.empty() && !limits.types.count(CallTypeWord(call))) return "type";
    if (limits.passedOnly && !QcVerdictPasses(call.qc)) return "qc";
    if (excluded && InExcludedRegions(call, *excluded)) return "excluded";
    return "";
}

std::string FilterUsage() {
    FilterOptions defaults;
    return FilterOptionTable(defaults).help(
        "Usage: arraycnv-cohort filter [options] CALLS [-o OUT]\n"
        "\n"
        "Keeps the calls of a results file or calls table (or the records of a CNV VCF) that\n"
        "meet every limit given and writes them in the same format, lines unchanged. Limits\n"
        "are inclusive; a VCF's score and QUAL are its QUAL column, its markers NMARKERS.\n");
}

int RunFilterCommand(const std::vector<std::string>& args) {
    const FilterOptions o = ParseFilterOptions(args);
    const CallSet set = ReadCallSet(o.input);
    CheckLimitsFitFormat(o, set);
    std::optional<ExcludedRegions> excluded;
    if (!o.excludePath.empty()) excluded = ReadExcludedRegions(o.excludePath, o.excludeShare);
    // Being optional keeps "no --qc given" apart from a QC file in which no sample passed; the
    // latter is an empty set and drops all calls.
    std::optional<std::set<std::string>> passed;
    if (!o.qcPath.empty()) passed = PassedSamples(o.qcPath);
    // These point into set.calls, so set must live unchanged until the output text is made.
    std::vector<const Call*> kept;
    std::map<std::string, int> dropped;
    for (const Call& call : set.calls) {
        std::string reason = DropReason(call, o.limits, excluded ? &*excluded : nullptr);
        // This shares its reason with --passed, so the summary counts both under "qc". A call
        // already dropped keeps its first reason and is counted once.
        if (reason.empty() && passed && !passed->count(call.sample)) reason = "qc";
        if (reason.empty())
            kept.push_back(&call);
        else
            ++dropped[reason];
    }
    WriteTextOutput(o.outPath, CallSetText(set, kept));
    // The summary goes to standard error because standard output may be carrying the calls.
    std::cerr << "arraycnv-cohort filter: kept " << kept.size() << " of " << set.calls.size()
              << (set.format == CallFormat::kVcf ? " records" : " calls");
    // The first reason gets the long separator and later ones a comma, as in "kept 7 of 10 calls;
    // dropped by length 2, qc 1". Reasons come in alphabetical order, and with nothing dropped the
    // line ends after "calls".
    const char* separator = "; dropped by ";
    for (const auto& [reason, count] : dropped) {
        std::cerr << separator << reason << ' ' << count;
        separator = ", ";
    }
    std::cerr << '\n';
    return 0;
}

}  // namespace arraycnv
