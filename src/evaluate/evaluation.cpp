/*
 * Counts how many true CNVs the calls find and how many calls are right, by class and length bin.
 * Evaluate and EvaluateBySex first choose the rows that count and hold pointers to them, then hand
 * them to CountClass, which matches truth and calls within one sample and chromosome. The class
 * predicates decide which rows meet at all, and ReciprocalOverlap decides whether two of them
 * match. The pointers refer to the caller's vectors, which must stay unchanged until the counting
 * is done.
 */
#include "evaluate/evaluation.h"

#include <algorithm>
#include <map>
#include <utility>

#include "store/chromosome_number.h"

namespace arraycnv {
namespace {

using Place = std::pair<std::string, int>;  // sample, chromosome

// Adds to bins without clearing them, so the caller passes zeroed counts. Matching is judged from
// both sides and is not one to one: two calls that each match the same true CNV give found 1 but
// correct 2, so found and correct can differ.
void CountClass(CnvClass c, const std::vector<const TruthCnv*>& truth,
                const std::vector<const ResultRow*>& calls, const std::set<std::string>& nulls,
                std::array<BinCounts, kLengthBinCount + 1>& bins) {
    std::map<Place, std::vector<const TruthCnv*>> truthAt;
    std::map<Place, std::vector<const ResultRow*>> callsAt;
    for (const TruthCnv* t : truth)
        if (TruthInClass(c, t->copyNumber)) truthAt[{t->sample, t->chr}].push_back(t);
    for (const ResultRow* r : calls)
        if (CallInClass(c, r->type)) callsAt[{r->sample, r->chr}].push_back(r);

    // Shared empty lists let near refer to something when the other side has no row at a place,
    // without copying a vector or adding entries to the maps.
    static const std::vector<const ResultRow*> kNoCalls;
    static const std::vector<const TruthCnv*> kNoTruth;
    for (const auto& [place, cnvs] : truthAt) {
        auto it = callsAt.find(place);
        const auto& near = it == callsAt.end() ? kNoCalls : it->second;
        for (const TruthCnv* t : cnvs) {
            const bool found = std::any_of(near.begin(), near.end(), [t](const ResultRow* r) {
                return ReciprocalOverlap(t->firstIndex, t->lastIndex, r->firstIndex, r->lastIndex);
            });
            // Each CNV is counted twice, in its own length bin and in the total. LengthBin returns
            // 0 to 3 and kAllLengths is 4, so the two never fall on the same entry.
            for (int bin : {LengthBin(t->markers()), kAllLengths}) {
                ++bins[bin].trueCnvs;
                bins[bin].found += found;
            }
        }
    }
    // A second pass from the calls' side is needed to reach places without any true CNV; their
    // calls add to calls but not to correct.
    for (const auto& [place, rows] : callsAt) {
        auto it = truthAt.find(place);
        const auto& near = it == truthAt.end() ? kNoTruth : it->second;
        const bool inNull = nulls.count(place.first) > 0;
        for (const ResultRow* r : rows) {
            const bool correct = std::any_of(near.begin(), near.end(), [r](const TruthCnv* t) {
                return ReciprocalOverlap(t->firstIndex, t->lastIndex, r->firstIndex, r->lastIndex);
            });
            for (int bin : {LengthBin(r->markerCount), kAllLengths}) {
                ++bins[bin].calls;
                bins[bin].correct += correct;
                bins[bin].nullCalls += inNull;
            }
        }
    }
}

}  // namespace

// The limits are lower bounds of the next bin: 9 markers give bin 0, 10 and 29 give bin 1, 30
// gives bin 2 and 100 gives bin 3.
int LengthBin(int markers) {
    if (markers < 10) return 0;
    if (markers < 30) return 1;
    if (markers < 100) return 2;
    return 3;
}

bool CallInClass(CnvClass c, int typeCode) {
    switch (c) {
        case CnvClass::HomozygousDeletion:
            return typeCode == kHomozygousDeletionType;
        case CnvClass::OneCopyDeletion:
            return typeCode == kDeletionType;
        case CnvClass::HaploidGain:
            return typeCode == kHaploidGainType;
        case CnvClass::Duplication:
            return typeCode == kDuplicationType;
        // The pooled class ignores which deletion type was called, so a type 0 call can match a
        // one-copy deletion here although the two separate classes keep them apart.
        case CnvClass::Deletion:
            return typeCode == kHomozygousDeletionType || typeCode == kDeletionType;
    }
    // Reached only for a value outside the enumerators; such a class takes no call.
    return false;
}

bool TruthInClass(CnvClass c, int copyNumber) {
    switch (c) {
        case CnvClass::HomozygousDeletion:
            return copyNumber == 0;
        case CnvClass::OneCopyDeletion:
            return copyNumber == 1;
        case CnvClass::HaploidGain:
            return copyNumber == 2;
        case CnvClass::Duplication:
            return copyNumber >= 3;
        case CnvClass::Deletion:
            return copyNumber == 0 || copyNumber == 1;
    }
    return false;
}

// Both ends are inclusive, hence the + 1. Ranges 1-10 and 6-15 share 5 markers, and 2 * 5 >= 10
// holds for both, so they match; with 6-16 the second length is 11 and the match fails. Doubling
// the shared count avoids rounding half of an odd length, and long long keeps the differences and
// the doubling from overflowing int.
bool ReciprocalOverlap(int firstA, int lastA, int firstB, int lastB) {
    const long long shared = static_cast<long long>(std::min(lastA, lastB)) -
                             std::max(firstA, firstB) + 1;
    if (shared <= 0) return false;
    return 2 * shared >= static_cast<long long>(lastA) - firstA + 1 &&
           2 * shared >= static_cast<long long>(lastB) - firstB + 1;
}

void DropCallsAboveP(std::vector<ResultRow>& calls, double maxP) {
    // In single precision, as the caller wrote the p-values: a call printed as 0.05 stays
    // under --max-p 0.05 although 0.05f is above the double 0.05.
    const float limit = static_cast<float>(maxP);
    // The negated comparison also removes a p-value that is not a number, since any comparison
    // with it is false; writing pValue > limit would keep it.
    std::erase_if(calls, [limit](const ResultRow& r) { return !(r.pValue <= limit); });
}

// Rows of uncounted samples are left out before anything else, so they affect neither the counts
// nor the sexChromosomes flag.
Evaluation Evaluate(const std::vector<TruthCnv>& truth, const std::vector<ResultRow>& calls,
                    const std::optional<std::set<std::string>>& samples) {
    auto counted = [&samples](const std::string& s) { return !samples || samples->count(s) > 0; };
    std::vector<const TruthCnv*> keptTruth;
    std::vector<const ResultRow*> keptCalls;
    std::set<std::string> seen;
    for (const TruthCnv& t : truth)
        if (counted(t.sample)) {
            keptTruth.push_back(&t);
            seen.insert(t.sample);
        }
    for (const ResultRow& r : calls)
        if (counted(r.sample)) keptCalls.push_back(&r);

    Evaluation result;
    std::set<std::string> nulls;
    // At this point seen holds only samples with a counted true CNV, which is what the null
    // samples are told by. Calls' samples join it only in the branch without a list; adding them
    // earlier would hide null samples that have calls. A listed sample counts even when neither
    // input mentions it.
    if (samples) {
        for (const std::string& s : *samples)
            if (!seen.count(s)) nulls.insert(s);
        result.samples = static_cast<int>(samples->size());
    } else {
        for (const ResultRow* r : keptCalls) seen.insert(r->sample);
        result.samples = static_cast<int>(seen.size());
    }
    result.nullSamples = static_cast<int>(nulls.size());
    result.sexChromosomes = std::any_of(
                                keptTruth.begin(), keptTruth.end(),
                                [](const TruthCnv* t) { return IsSexChromosome(t->chr); }) ||
                            std::any_of(keptCalls.begin(), keptCalls.end(),
                                        [](const ResultRow* r) { return IsSexChromosome(r->chr); });
    for (CnvClass c : kClasses)
        CountClass(c, keptTruth, keptCalls, nulls, result.counts[static_cast<int>(c)]);
    return result;
}

// Gives a fixed 22 entries, because classes without any row are kept with zero counts: per sex 3
// for the autosomes and 4 each for X and Y.
std::vector<SexGroupCounts> EvaluateBySex(const std::vector<TruthCnv>& truth,
                                          const std::vector<ResultRow>& calls,
                                          const std::optional<std::set<std::string>>& samples,
                                          const std::unordered_map<std::string, char>& sexes) {
    auto counted = [&samples](const std::string& s) { return !samples || samples->count(s) > 0; };
    auto groupOf = [](int chr) {
        return chr == kChromosomeX   ? ChromosomeGroup::X
               : chr == kChromosomeY ? ChromosomeGroup::Y
                                     : ChromosomeGroup::Autosomes;
    };
    std::vector<SexGroupCounts> table;
    // Null samples are not told apart by sex, so CountClass gets an empty set and nullCalls stays
    // 0 in this table.
    const std::set<std::string> noNulls;
    for (const char sex : {'F', 'M'}) {
        for (const ChromosomeGroup group :
             {ChromosomeGroup::Autosomes, ChromosomeGroup::X, ChromosomeGroup::Y}) {
            // Calls match truth only on the same sample and chromosome, so each part is judged
            // by itself.
            std::vector<const TruthCnv*> partTruth;
            std::vector<const ResultRow*> partCalls;
            // The order of the tests matters: counted comes first, so samples left out need no
            // entry in sexes, while a counted sample without one makes at() throw
            // std::out_of_range.
            for (const TruthCnv& t : truth)
                if (counted(t.sample) && sexes.at(t.sample) == sex && groupOf(t.chr) == group)
                    partTruth.push_back(&t);
            for (const ResultRow& r : calls)
                if (counted(r.sample) && sexes.at(r.sample) == sex && groupOf(r.chr) == group)
                    partCalls.push_back(&r);
            for (const CnvClass c : kSexTableClasses) {
                if (c == CnvClass::HaploidGain && group == ChromosomeGroup::Autosomes) continue;
                // Fresh counts for each class, since CountClass only adds; of the bins just the
                // total over all lengths goes into the table.
                std::array<BinCounts, kLengthBinCount + 1> bins{};
                CountClass(c, partTruth, partCalls, noNulls, bins);
                table.push_back({sex, group, c, bins[kAllLengths]});
            }
        }
    }
    return table;
}

}  // namespace arraycnv
