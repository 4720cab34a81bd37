#ifndef ARRAYCNV_EVALUATE_EVALUATION_H
#define ARRAYCNV_EVALUATE_EVALUATION_H

#include <array>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/results_file.h"
#include "formats/truth_file.h"

namespace arraycnv {

// The classes a call is judged in. A call of type code 0 is judged against copy number 0, type
// 1 against copy number 1, type 2 (a gain of a male's one copy of X or Y) against copy number
// 2, type 3 against copy number 3 or more; the pooled class takes both deletion types against
// copy numbers 0 and 1.
enum class CnvClass { HomozygousDeletion, OneCopyDeletion, HaploidGain, Duplication, Deletion };
inline constexpr int kClassCount = 5;
inline constexpr std::array<CnvClass, kClassCount> kClasses = {
    CnvClass::HomozygousDeletion, CnvClass::OneCopyDeletion, CnvClass::HaploidGain,
    CnvClass::Duplication, CnvClass::Deletion};

// Length bins in markers: 3-9, 10-29, 30-99, 100+ (shorter CNVs count in the first), then
// the total over all lengths.
inline constexpr int kLengthBinCount = 4;
inline constexpr int kAllLengths = kLengthBinCount;

// Bin of a CNV of `markers` markers.
int LengthBin(int markers);

// Counts of one class and length bin. True CNVs are binned by their own length, calls by theirs.
struct BinCounts {
    int trueCnvs = 0;
    int found = 0;  // true CNVs matched by at least one call
    int calls = 0;
    int correct = 0;    // calls matching at least one true CNV
    int nullCalls = 0;  // calls made in null samples (all of them false)
};

struct Evaluation {
    int samples = 0;              // samples evaluated
    int nullSamples = 0;          // of those, samples without any true CNV
    bool sexChromosomes = false;  // some truth or call lies on X or Y
    std::array<std::array<BinCounts, kLengthBinCount + 1>, kClassCount> counts{};

    const BinCounts& at(CnvClass c, int bin) const { return counts[static_cast<int>(c)][bin]; }
};

// True when a call of typeCode and a true CNV of copyNumber belong to class c.
bool CallInClass(CnvClass c, int typeCode);
bool TruthInClass(CnvClass c, int copyNumber);

// True when two marker ranges (inclusive) share at least half the markers of each.
bool ReciprocalOverlap(int firstA, int lastA, int firstB, int lastB);

// Removes the calls whose p-value is above maxP (or not a number).
void DropCallsAboveP(std::vector<ResultRow>& calls, double maxP);

// Compares calls with the truth. With a sample list, only its samples count (rows of other
// samples are left out) and a listed sample with no true CNV is a null sample; without one,
// every sample of truth or calls counts and null samples are unknown (nullSamples 0).
Evaluation Evaluate(const std::vector<TruthCnv>& truth, const std::vector<ResultRow>& calls,
                    const std::optional<std::set<std::string>>& samples);

// Where a CNV lies, for the figures by sex.
enum class ChromosomeGroup { Autosomes, X, Y };

// The counts, over all lengths, of one sex ('M' or 'F'), chromosome group and class.
struct SexGroupCounts {
    char sex = 'F';
    ChromosomeGroup group = ChromosomeGroup::Autosomes;
    CnvClass cnvClass = CnvClass::HomozygousDeletion;
    BinCounts counts;
};

// The classes judged by sex: CN0, CN1, CN2 (X and Y only) and CN3+.
inline constexpr std::array<CnvClass, 4> kSexTableClasses = {
    CnvClass::HomozygousDeletion, CnvClass::OneCopyDeletion, CnvClass::HaploidGain,
    CnvClass::Duplication};

// Compares calls with the truth as Evaluate does, split by the sample's sex (sexes must hold
// every counted sample of truth and calls) and the chromosome group: one entry per sex (F,
// then M), group (autosomes, X, Y) and class of kSexTableClasses (CN2 not on autosomes).
std::vector<SexGroupCounts> EvaluateBySex(const std::vector<TruthCnv>& truth,
                                          const std::vector<ResultRow>& calls,
                                          const std::optional<std::set<std::string>>& samples,
                                          const std::unordered_map<std::string, char>& sexes);

}  // namespace arraycnv

#endif
