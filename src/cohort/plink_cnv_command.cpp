/*
 * Turns a set of calls into the three text files of a PLINK CNV data set. FamRows chooses the
 * samples, PlinkCnvText checks each call against them and builds all the text in memory, and
 * RunPlinkCnvCommand then writes it. A bad call therefore throws before any output file is
 * touched. The sample rows link the files: they give the .fam its lines and each call its family
 * ID.
 */
#include "cohort/plink_cnv_command.h"

#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "cli/option_binders.h"
#include "cohort/command_line.h"
#include "convert/cohort_samples.h"
#include "convert/text_output.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "text_io/text_scanner.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

struct PlinkCnvOptions {
    std::string famPath;
    std::string samplesPath;
    std::string prefix;
    std::string input;
};

OptionTable PlinkCnvOptionTable(PlinkCnvOptions& o) {
    OptionTable t;
    t.value("--fam", "FAM",
            "families, parents, sexes and phenotypes of the samples (a PLINK .fam, or sample ID "
            "and phenotype code); every call's sample must be in it",
            nullptr, TextInto(o.famPath, "--fam"));
    t.value("--samples", "FILE",
            "the run's QC table, quality lines or sample list: the .fam lists every sample that "
            "passed, also those without calls (neither option: the samples with calls)",
            nullptr, TextInto(o.samplesPath, "--samples"));
    t.value("--out", "PREFIX", "the files' common name (required)", nullptr,
            TextInto(o.prefix, "--out"));
    t.alias("--out", "-o");
    return t;
}

// What no single option can check: the prefix given, one source of samples at most.
void Validate(const PlinkCnvOptions& o) {
    if (o.prefix.empty()) throw UsageError("-o PREFIX is required");
    // FamRows would silently prefer --fam if both were let through.
    if (!o.famPath.empty() && !o.samplesPath.empty())
        throw UsageError("options --fam and --samples exclude each other");
}

PlinkCnvOptions ParsePlinkCnvOptions(const std::vector<std::string>& args) {
    PlinkCnvOptions o;
    std::vector<std::string> inputs;
    OptionTable table = PlinkCnvOptionTable(o);
    ParseCommandArguments(table, args, inputs);
    RequireInputs(inputs, 1, "one calls file");
    Validate(o);
    o.input = inputs[0];
    return o;
}

bool HasWhiteSpace(const std::string& text) {
    return text.find_first_of(" \t\r\n\v\f") != std::string::npos;
}

// The samples of the .fam: the --fam rows, the QC-passing samples of --samples, or the calls'.
std::vector<SampleRow> FamRows(const PlinkCnvOptions& o, const CallSet& set) {
    // These rows are used as read, with their families, parents, sexes and phenotypes; the other
    // two sources know sample IDs alone.
    if (!o.famPath.empty()) return ReadSampleTable(o.famPath);
    std::vector<SampleRow> rows;
    auto add = [&rows](const std::string& id) {
        SampleRow row;
        // Each sample becomes its own family, and the fields not set here keep SampleRow's
        // defaults: parents and sex 0, phenotype -9.
        row.family = row.id = id;
        rows.push_back(row);
    };
    if (!o.samplesPath.empty()) {
        for (const CohortSample& sample : ReadCohort(o.samplesPath).samples)
            if (sample.called) add(sample.id);
        return rows;
    }
    std::set<std::string> seen;
    // Samples are listed in order of their first call, each once, however many calls they have.
    for (const Call& call : SampleCalls(set))
        if (seen.insert(call.sample).second) add(call.sample);
    return rows;
}

}  // namespace

int PlinkCnvType(const Call& call) {
    // A sex-chromosome call at 2 copies is a gain from one, as 2 copies would be no call in a
    // sample with two. Calls at 0, 1, 3 or more copies keep their number, and so does each
    // autosomal call.
    return IsSexChromosome(call.chr) && call.copies == 2 ? 3 : call.copies;
}

int PlinkChromosome(int chr) {
    if (chr == kChromosomeX) return 23;
    if (chr == kChromosomeY) return 24;
    return chr;
}

PlinkCnvFiles PlinkCnvText(const CallSet& set, const std::vector<SampleRow>& samples) {
    PlinkCnvFiles files;
    // Points into samples instead of copying rows, so the lookups hold as long as the caller's
    // vector does.
    std::map<std::string, const SampleRow*> rowOf;
    for (const SampleRow& row : samples) {
        rowOf.emplace(row.id, &row);
        files.fam += row.family + ' ' + row.id + ' ' + row.father + ' ' + row.mother + ' ' +
                     row.sex + ' ' + row.phenotype + '\n';
    }
    files.cnv = "FID\tIID\tCHR\tBP1\tBP2\tTYPE\tSCORE\tSITES\n";
    // A set drops repeated positions and orders them by chromosome, then position. Calls 100-500
    // and 500-900 on chromosome 2 give three map lines, at 100, 500 and 900.
    std::set<std::pair<int, long long>> breakpoints;
    for (const Call& call : SampleCalls(set)) {
        const std::string where = set.path + ":" + std::to_string(call.line) + ": ";
        if (HasWhiteSpace(call.sample))
            throw InputError(where + "sample ID " + QuoteToken(call.sample) +
                             " holds white space, which PLINK cannot read");
        const auto found = rowOf.find(call.sample);
        if (found == rowOf.end())
            throw InputError(where + "sample " + call.sample + " is not in the sample file");
        // The breakpoints take this converted number too, so that .cnv and .cnv.map name X and Y
        // alike.
        const int chr = PlinkChromosome(call.chr);
        std::ostringstream score;
        score << (std::isnan(call.score) ? 0.0 : call.score);  // PLINK reads numbers only
        files.cnv += found->second->family + '\t' + call.sample + '\t' + std::to_string(chr) +
                     '\t' + std::to_string(call.start) + '\t' + std::to_string(call.end) + '\t' +
                     std::to_string(PlinkCnvType(call)) + '\t' + score.str() + '\t' +
                     std::to_string(call.markers) + '\n';
        breakpoints.insert({chr, call.start});
        breakpoints.insert({chr, call.end});
    }
    for (const auto& [chr, position] : breakpoints) {
        const std::string c = std::to_string(chr);
        // The columns are chromosome, marker name, genetic distance and position; the distance is
        // written as 0, PLINK's value for unknown.
        files.map += c + "\tp" + c + "-" + std::to_string(position) + "\t0\t" +
                     std::to_string(position) + '\n';
    }
    return files;
}

std::string PlinkCnvUsage() {
    PlinkCnvOptions defaults;
    return PlinkCnvOptionTable(defaults).help(
        "Usage: arraycnv-cohort plink-cnv [--fam FAM | --samples FILE] CALLS -o PREFIX\n"
        "\n"
        "Writes PREFIX.cnv, PREFIX.fam and PREFIX.cnv.map, which PLINK 1.07 reads with\n"
        "--cfile PREFIX. TYPE is the copy number (a gain of a male's X or Y is 3), SCORE the\n"
        "call's score (0 for none), SITES its markers; X is chromosome 23 and Y 24. CALLS may\n"
        "be a CNV VCF, whose carriers are the calls (score: the record's QUAL).\n");
}

int RunPlinkCnvCommand(const std::vector<std::string>& args) {
    const PlinkCnvOptions o = ParsePlinkCnvOptions(args);
    const CallSet set = ReadCallSet(o.input);
    // FamRows returns a temporary that lives until this statement ends; PlinkCnvText copies what
    // it needs into strings, so nothing refers to it afterwards.
    const PlinkCnvFiles files = PlinkCnvText(set, FamRows(o, set));
    WriteTextFiles({{o.prefix + ".cnv", files.cnv},
                    {o.prefix + ".fam", files.fam},
                    {o.prefix + ".cnv.map", files.map}});
    return 0;
}

}  // namespace arraycnv
