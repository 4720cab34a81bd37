#include "family/family_run.h"

#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "family/family_table.h"
#include "family/pedigree.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "text_io/write_failure.h"
#include "store/intensity.h"
#include "reference_folder/reference_manifest.h"
#include "formats/sample_list.h"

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
    const ChromosomeGenotypes genotypes = ref.store.readTrainingGenotypeFile(
        FamilyGenotypePath(options));
    std::cerr << '\n';
    ref.populationBAF = ComputePopulationBAlleleFrequency(genotypes, ref.store.chrStart);
}

// A call must name the markers of the map it is tested on.
void CheckCallFitsMap(const ResultRow& call, const Intensity& store,
                      const std::string& resultsPath) {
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
    e.figures = MeasureRegion(*p.signals, ref.store, ref.populationBAF, call.chr,
                              call.firstIndex - 1, call.lastIndex - 1);
    e.calledCopies = CopiesFromCalls(p.calls, call);
    e.signalCopies = CopiesFromSignal(e.figures);
    e.tested = p.signals->passesQuality;
    if (!e.tested) e.missing = "failed the quality gate";
    return e;
}

// The sample files of the list at listPath, by ID; the list's warnings go to err. Throws
// InputError as ReadWholeSampleList.
std::map<std::string, std::string> ReadSamplePaths(const std::string& listPath, std::ostream& err) {
    const SampleList list = ReadWholeSampleList(listPath);
    for (const std::string& warning : list.warnings)
        err << kTool << ": warning: " << warning << '\n';
    std::map<std::string, std::string> pathOf;
    for (const SamplePair& pair : list.pairs) pathOf.emplace(pair.id, pair.path);
    return pathOf;
}

// The calls of the results file on autosomes; err says how many on X or Y were skipped.
std::vector<ResultRow> ReadAutosomeCalls(const std::string& resultsPath, std::ostream& err) {
    std::vector<ResultRow> results = ReadResultsFile(resultsPath);
    // Inheritance is weighed on two copies in each parent, which X and Y do not have in both.
    if (const auto skipped = std::erase_if(
            results, [](const ResultRow& row) { return IsSexChromosome(row.chr); }))
        err << kTool << ": " << skipped << (skipped == 1 ? " call" : " calls")
            << " on chromosome X or Y skipped: inheritance is tested on autosomes only\n";
    return results;
}

using CallsOfSample = std::map<std::string, std::vector<const ResultRow*>>;

// Classifies each trio's child calls against the parents' calls and signals.
class TrioTester {
public:
    TrioTester(const FamilyReference& ref, const std::map<std::string, std::string>& pathOf,
               CallsOfSample& callsOf, std::ostream& err)
        : ref_(ref), pathOf_(pathOf), callsOf_(callsOf), err_(err) {}

    // Writes a table row for each call of m, a child with at least one parent named, and
    // returns the trio's summary; nothing when m has no parent or its signals cannot be read.
    std::optional<TrioSummary> test(const PedigreeMember& m, std::ostream& table) {
        if (m.father.empty() && m.mother.empty()) return std::nullopt;
        const std::optional<TrioMemberSignals> child = load(m.id);
        if (!child) return std::nullopt;
        const Parent father = parent(m.father);
        const Parent mother = parent(m.mother);
        TrioSummary summary{
            m.id, m.father.empty() ? "0" : m.father, m.mother.empty() ? "0" : m.mother, {}};
        for (const ResultRow* call : callsOf_[m.id]) {
            const ClassifiedCall row = classify(*call, *child, father, mother, summary);
            summary.counts.add(row.classification.callClass);
            WriteTableRow(table, row);
        }
        return summary;
    }

    // Whether a sample's signals could not be read (each said on err).
    bool failed() const { return failed_; }

private:
    std::optional<TrioMemberSignals> load(const std::string& id) {
        try {
            return LoadTrioMemberSignals(ref_.store, pathOf_.at(id));
        } catch (const InputError& e) {
            err_ << kTool << ": error: sample " << id << ": " << e.what() << '\n';
            failed_ = true;
            return std::nullopt;
        }
    }

    Parent parent(const std::string& id) {
        Parent p{id, std::nullopt, "unknown", {}};
        if (id.empty()) return p;
        p.signals = load(id);
        p.missing = "could not be read";
        p.calls = callsOf_[id];
        return p;
    }

    ClassifiedCall classify(const ResultRow& call, const TrioMemberSignals& child,
                            const Parent& father, const Parent& mother,
                            const TrioSummary& summary) const {
        ClassifiedCall row;
        row.call = &call;
        row.father = summary.father;
        row.mother = summary.mother;
        row.fatherEvidence = EvidenceAt(father, call, ref_);
        row.motherEvidence = EvidenceAt(mother, call, ref_);
        row.child = MeasureRegion(child, ref_.store, ref_.populationBAF, call.chr,
                                  call.firstIndex - 1, call.lastIndex - 1);
        row.childLeaveOneOutScore = LeaveOneOutRegionScore(child, ref_.store, call.chr,
                                                           call.firstIndex - 1, call.lastIndex - 1,
                                                           call.type != kDuplicationType);
        row.classification = ClassifyCall(call.type, row.fatherEvidence, row.motherEvidence);
        return row;
    }

    const FamilyReference& ref_;
    const std::map<std::string, std::string>& pathOf_;
    CallsOfSample& callsOf_;
    std::ostream& err_;
    bool failed_ = false;
};

}  // namespace

int RunFamily(const FamilyOptions& options, std::ostream& out, std::ostream& err) {
    const std::map<std::string, std::string> pathOf = ReadSamplePaths(options.listPath, err);
    std::set<std::string> ids;
    for (const auto& [id, path] : pathOf) ids.insert(id);
    const Pedigree pedigree = ReadPedigree(options.pedigreePath, ids);
    const std::vector<ResultRow> results = ReadAutosomeCalls(options.resultsPath, err);
    CallsOfSample callsOf;
    for (const ResultRow& row : results) callsOf[row.sample].push_back(&row);

    int status = 0;
    for (const std::string& problem : pedigree.problems) {
        err << kTool << ": error: " << problem << " (line skipped)\n";
        status = 1;
    }

    FamilyReference ref;
    LoadReference(options, ref);
    for (const PedigreeMember& m : pedigree.members)
        for (const ResultRow* call : callsOf[m.id])
            CheckCallFitsMap(*call, ref.store, options.resultsPath);

    std::ofstream table(options.outPath);
    if (!table) throw WriteFailure("Table", options.outPath, errno, "created");
    WriteTableHeader(table);
    std::vector<TrioSummary> trios;
    TrioTester tester(ref, pathOf, callsOf, err);
    for (const PedigreeMember& m : pedigree.members)
        if (std::optional<TrioSummary> summary = tester.test(m, table)) {
            table.flush();
            trios.push_back(std::move(*summary));
        }
    if (tester.failed()) status = 1;
    WriteSummary(table, trios, "#");
    table.close();
    if (!table) throw WriteFailure("Table", options.outPath);
    WriteSummary(out, trios, "");
    return status;
}

}  // namespace arraycnv
