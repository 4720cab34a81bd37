/*
 * Works out which genes and exons each call of a calls file overlaps and adds the result to the
 * call's line. The command reads the calls and the gene table, annotates one call at a time and
 * gathers the output in a single string, which is written only at the end. Calls have 1-based,
 * inclusive positions, while annotation works on zero-based, half-open stretches, so the command
 * converts before each lookup.
 */
#include "cohort/annotate_command.h"

#include <cstdio>
#include <map>

#include "cli/option_binders.h"
#include "cohort/call_set.h"
#include "cohort/command_line.h"
#include "convert/text_output.h"
#include "tool/option_values.h"

namespace arraycnv {
namespace {

struct AnnotateOptions {
    std::string genesPath;
    std::string outPath = "-";
    std::string input;
};

OptionTable AnnotateOptionTable(AnnotateOptions& o) {
    OptionTable t;
    t.value("--genes", "FILE",
            "a BED with a name column, or a GTF or GFF3 (by its name: .gtf, .gff, .gff3) whose "
            "gene rows are the genes, exon rows the exons (required)",
            nullptr, TextInto(o.genesPath, "--genes"));
    t.value("--out", "FILE", "output, - for standard output", ShowText(o.outPath),
            TextInto(o.outPath, "--out"));
    t.alias("--out", "-o");
    return t;
}

AnnotateOptions ParseAnnotateOptions(const std::vector<std::string>& args) {
    AnnotateOptions o;
    std::vector<std::string> inputs;
    // The table's setters hold references to o, so o must stay alive and in place until parsing is
    // done.
    OptionTable table = AnnotateOptionTable(o);
    ParseCommandArguments(table, args, inputs);
    RequireInputs(inputs, 1, "one calls file");
    if (o.genesPath.empty()) throw UsageError("--genes FILE is required");
    o.input = inputs[0];
    return o;
}

// Bases shared by two half-open stretches, positive only when they meet: [100, 200) and [150, 300)
// give 200 - 150 = 50.
long long Overlap(const NamedInterval& g, long long begin, long long end) {
    return std::min(g.end, end) - std::max(g.begin, begin);
}

}  // namespace

Annotation Annotate(const GeneTable& table, int chr, long long begin, long long end) {
    struct Cover {
        long long covered = 0;
        long long length = 0;
    };
    // The map sorts by name, so this list keeps the names in the order the index first returned
    // them.
    std::vector<std::string> order;
    std::map<std::string, Cover> cover;
    for (std::size_t id : table.geneIndex.overlapping(chr, begin, end)) {
        const NamedInterval& g = table.genes[id];
        if (!cover.count(g.name)) order.push_back(g.name);
        cover[g.name].covered += Overlap(g, begin, end);
        // A name's share is over all its rows on the chromosome, not only those met.
        cover[g.name].length = table.nameLength[id];
    }
    Annotation a;
    for (const std::string& name : order) {
        char share[32];
        const Cover& c = cover[name];
        // A call covering 100 bases of a name with rows of 100 and 300 gets 100 / 400, written
        // 0.250; a name of length zero gets 1.000 instead of a division by zero.
        std::snprintf(share, sizeof share, "%.3f",
                      c.length == 0 ? 1.0 : static_cast<double>(c.covered) / c.length);
        a.genes += (a.genes.empty() ? "" : ",") + name;
        a.shares += (a.shares.empty() ? "" : ",") + std::string(share);
    }
    if (order.empty()) a.genes = a.shares = ".";
    a.exons = table.hasExons ? std::to_string(table.exonIndex.overlapping(chr, begin, end).size())
                             : ".";
    return a;
}

std::string AnnotateUsage() {
    AnnotateOptions defaults;
    return AnnotateOptionTable(defaults).help(
        "Usage: arraycnv-cohort annotate --genes FILE CALLS [-o OUT]\n"
        "\n"
        "Adds three columns to every call: genes (the genes or regions it overlaps, by start,\n"
        "comma-separated, . for none), gene_share (the share of each one's bases the call\n"
        "covers) and exons (exons it overlaps; . from a BED). A calls table keeps its header,\n"
        "with the three names added.\n");
}

int RunAnnotateCommand(const std::vector<std::string>& args) {
    const AnnotateOptions o = ParseAnnotateOptions(args);
    const CallSet set = ReadCallSet(o.input);
    RequireCallsFile(set, "annotate");
    const GeneTable table = ReadGeneTable(o.genesPath);
    std::string text = CallSetText(set, {});  // a calls table's header, or nothing
    // The header must end in a newline, as the new names go in just before its last character; an
    // empty header is left empty.
    if (!text.empty()) text.insert(text.size() - 1, "\tgenes\tgene_share\texons");
    for (const Call& call : set.calls) {
        // Start 101 and end 200 become [100, 200), which is 100 bases.
        const Annotation a = Annotate(table, call.chr, call.start - 1, call.end);
        text += call.text + '\t' + a.genes + '\t' + a.shares + '\t' + a.exons + '\n';
    }
    WriteTextOutput(o.outPath, text);
    return 0;
}

}  // namespace arraycnv
