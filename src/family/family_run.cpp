#include "family/family_run.h"

#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "family/family_table.h"
#include "family/pedigree.h"
#include "store/chromosome_number.h"
#include "store/input_error.h"
#include "store/intensity.h"
#include "store/reference_manifest.h"
#include "store/sample_list.h"

namespace arraycnv {
namespace {

constexpr const char* kTool = "arraycnv-family";

// The reference the re-tests read: marker map and population B-allele frequencies.
struct FamilyReference {
    Intensity store;
    Vector<float> populationBAF;
};

void LoadReference(const FamilyOptions& options, FamilyReference& ref) {
    const std::string mapPath = FamilyMapPath(options);
    const MapReading reading = MapReadingOf(mapPath);
    ref.store.InitialIntensity(reading.autosomes);
    ref.store.readMAPFile(mapPath, nullptr, reading.names);
    std::cerr << '\n';
    const ChromosomeGenotypes genotypes = ref.store.readTrainingGenotypeFile(FamilyGenotypePath(options));
    std::cerr << '\n';
    ref.populationBAF = ComputePopulationBAlleleFrequency(genotypes, ref.store.chrStart);
}

// A call must name the markers of the map it is tested on.
void CheckCallFitsMap(const ResultRow& call, const Intensity& store, const std::string& resultsPath) {
    const bool fits = call.chr >= 1 && call.chr <= store.autosomes && call.firstIndex >= 1 &&
                      call.lastIndex <= store.markerCount[call.chr] &&
                      store.markerName[call.chr][call.firstIndex - 1] == call.firstName &&
                      store.markerName[call.chr][call.lastIndex - 1] == call.lastName;
    if (!fits)
        throw InputError("Results file " + resultsPath + ": the call of " + call.sample +
                         " on chromosome " + std::to_string(call.chr) + " from " + call.firstName +
                         " to " + call.lastName +
                         " does not match the reference's marker map (called with another one?)");
}

// A parent of a trio: its signals when they could be read, and its calls.
struct Parent {
    std::string id;  // empty: unknown
    std::optional<TrioMemberSignals> signals;
    std::string missing;  // why it is not tested
    std::vector<const ResultRow*> calls;
};

ParentEvidence EvidenceAt(const Parent& p, const ResultRow& call, const FamilyReference& ref) {
    ParentEvidence e;
    if (!p.signals) {
        e.missing = p.missing;
        return e;
    }
    e.figures = MeasureRegion(*p.signals, ref.store, ref.populationBAF, call.chr, call.firstIndex - 1,
                              call.lastIndex - 1);
    e.calledCopies = CopiesFromCalls(p.calls, call);
    e.signalCopies = CopiesFromSignal(e.figures);
    e.tested = p.signals->passesQuality;
    if (!e.tested) e.missing = "failed the quality gate";
    return e;
}

}  // namespace

int RunFamily(const FamilyOptions& options, std::ostream& out, std::ostream& err) {
    const auto list = ReadSampleList(options.listPath);
    if (!list) throw InputError("Sample list " + options.listPath + " could not be opened");
    for (const std::string& warning : list->warnings) err << kTool << ": warning: " << warning << '\n';
    if (list->tokens % 2 != 0)
        throw InputError("Sample list " + options.listPath + " holds " + std::to_string(list->tokens) +
                         " tokens, an odd number: each sample needs a file path and an ID");
    std::map<std::string, std::string> pathOf;
    std::set<std::string> ids;
    for (const SamplePair& pair : list->pairs) {
        pathOf.emplace(pair.id, pair.path);
        ids.insert(pair.id);
    }
    const Pedigree pedigree = ReadPedigree(options.pedigreePath, ids);
    std::vector<ResultRow> results = ReadResultsFile(options.resultsPath);
    // Inheritance is weighed on two copies in each parent, which X and Y do not have in both.
    if (const auto skipped = std::erase_if(results, [](const ResultRow& row) { return IsSexChromosome(row.chr); }))
        err << kTool << ": " << skipped << (skipped == 1 ? " call" : " calls")
            << " on chromosome X or Y skipped: inheritance is tested on autosomes only\n";
    std::map<std::string, std::vector<const ResultRow*>> callsOf;
    for (const ResultRow& row : results) callsOf[row.sample].push_back(&row);

    int status = 0;
    for (const std::string& problem : pedigree.problems) {
        err << kTool << ": error: " << problem << " (line skipped)\n";
        status = 1;
    }

    FamilyReference ref;
    LoadReference(options, ref);
    for (const PedigreeMember& m : pedigree.members)
        for (const ResultRow* call : callsOf[m.id]) CheckCallFitsMap(*call, ref.store, options.resultsPath);

    std::ofstream table(options.outPath);
    if (!table) throw InputError("Table " + options.outPath + " could not be created");
    WriteTableHeader(table);
    std::vector<TrioSummary> trios;
    auto load = [&](const std::string& id) -> std::optional<TrioMemberSignals> {
        try {
            return LoadTrioMemberSignals(ref.store, pathOf.at(id));
        } catch (const InputError& e) {
            err << kTool << ": error: sample " << id << ": " << e.what() << '\n';
            status = 1;
            return std::nullopt;
        }
    };
    for (const PedigreeMember& m : pedigree.members) {
        if (m.father.empty() && m.mother.empty()) continue;
        const std::optional<TrioMemberSignals> child = load(m.id);
        if (!child) continue;
        Parent father{m.father, std::nullopt, "unknown", {}};
        Parent mother{m.mother, std::nullopt, "unknown", {}};
        for (Parent* p : {&father, &mother}) {
            if (p->id.empty()) continue;
            p->signals = load(p->id);
            p->missing = "could not be read";
            p->calls = callsOf[p->id];
        }
        TrioSummary summary{m.id, m.father.empty() ? "0" : m.father, m.mother.empty() ? "0" : m.mother, {}};
        for (const ResultRow* call : callsOf[m.id]) {
            ClassifiedCall row;
            row.call = call;
            row.father = summary.father;
            row.mother = summary.mother;
            row.fatherEvidence = EvidenceAt(father, *call, ref);
            row.motherEvidence = EvidenceAt(mother, *call, ref);
            row.child = MeasureRegion(*child, ref.store, ref.populationBAF, call->chr,
                                      call->firstIndex - 1, call->lastIndex - 1);
            row.childLeaveOneOutScore =
                LeaveOneOutRegionScore(*child, ref.store, call->chr, call->firstIndex - 1,
                                       call->lastIndex - 1, call->type != kDuplicationType);
            row.classification = ClassifyCall(call->type, row.fatherEvidence, row.motherEvidence);
            summary.counts.add(row.classification.callClass);
            WriteTableRow(table, row);
        }
        table.flush();
        trios.push_back(summary);
    }
    WriteSummary(table, trios, "#");
    table.close();
    if (!table) throw InputError("Table " + options.outPath + " could not be written");
    WriteSummary(out, trios, "");
    return status;
}

}  // namespace arraycnv
