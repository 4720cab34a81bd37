/*
 * Plants CNVs on a sample's X and Y markers and lists them as truth rows. CarriedStretches splits
 * the markers into runs with one normal copy count, and PlantSexChromosomeCnvs keeps each CNV
 * inside a single run, so that its copy number is chosen against one normal state. Planted CNVs
 * hold indices into the joint list of X and Y markers, which TruthOfSexChromosomeCnvs converts to
 * numbers within each chromosome.
 */
#include "simulate/sex_chromosome_cnvs.h"

#include <algorithm>
#include <cstdint>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// Attempts per CNV before X and Y count as too crowded, as on the autosomes.
constexpr int kPlacementAttempts = 10000;

// Consecutive markers of one chromosome where the sample has the same normal copy count.
struct CopyStretch {
    // Index into the reference's joint list of X and Y markers.
    int first = 0;
    int last = 0;  // inclusive
    int copies = 0;
};

// The stretches of markers that carry at least one copy in a sample of that sex.
std::vector<CopyStretch> CarriedStretches(const SexChromosomeReference& reference, bool male) {
    const SexChromosomeMarkers& m = reference.markers;
    std::vector<CopyStretch> stretches;
    for (int i = 0; i < m.size(); ++i) {
        const int copies = SexChromosomeCopies(reference, i, male);
        // Markers the sample has no copy of are left out, so no CNV can be planted on them.
        if (copies == 0) continue;
        CopyStretch* last = stretches.empty() ? nullptr : &stretches.back();
        // A stretch ends where a skipped marker lies between, where the copy count changes or
        // where the chromosome changes. The index i - 1 is valid because an earlier stretch
        // exists.
        if (last && last->last == i - 1 && last->copies == copies && m.chr[i - 1] == m.chr[i])
            last->last = i;
        else
            stretches.push_back({i, i, copies});
    }
    return stretches;
}

// Only CNVs on the same chromosome can be too close. With a gap of 100 and a CNV ending at marker
// 500, a start at 600 is refused and one at 601 accepted.
bool TooClose(const std::vector<SexChromosomeCnv>& placed, const SexChromosomeMarkers& m, int first,
              int last, int gap) {
    return std::any_of(placed.begin(), placed.end(), [&](const SexChromosomeCnv& other) {
        return m.chr[other.first] == m.chr[first] && first <= other.last + gap &&
               other.first <= last + gap;
    });
}

}  // namespace

std::vector<SexChromosomeCnv> PlantSexChromosomeCnvs(const SexChromosomeReference& reference,
                                                     bool male, const PlantingSettings& settings,
                                                     int count, Rng& rng) {
    const std::vector<CopyStretch> stretches = CarriedStretches(reference, male);
    // Running marker totals of the stretches, so that a start is uniform over their markers.
    std::vector<int> ends;
    int total = 0;
    // Stretches of 10 and 5 markers give the ends 10 and 15.
    for (const CopyStretch& s : stretches) ends.push_back(total += s.last - s.first + 1);
    const std::vector<int> twoCopyNumbers = TwoCopyCnvNumbers(settings);
    // Where one copy is normal, a CNV either deletes it or doubles it; 1 would be no change.
    const std::vector<int> oneCopyNumbers = {0, 2};

    std::vector<SexChromosomeCnv> placed;
    for (int k = 0; k < count; ++k) {
        // The length is kept through all attempts; only the place is drawn again.
        const int length = DrawCnvLength(rng, settings.minLength, settings.maxLength);
        const CopyStretch* stretch = nullptr;
        SexChromosomeCnv cnv;
        // Without any carried marker the loop is skipped, so no draw below 0 is made and the error
        // after it is thrown.
        for (int attempt = 0; attempt < kPlacementAttempts && stretch == nullptr && total > 0;
             ++attempt) {
            const int g = static_cast<int>(rng.below(static_cast<std::uint64_t>(total)));
            // Finds the first stretch whose end is greater than g. With ends 10 and 15, g = 9 is
            // offset 9 of the first stretch and g = 10 is offset 0 of the second.
            const std::size_t s = static_cast<std::size_t>(
                std::upper_bound(ends.begin(), ends.end(), g) - ends.begin());
            const int offset = g - (s == 0 ? 0 : ends[s - 1]);
            cnv.first = stretches[s].first + offset;
            cnv.last = cnv.first + length - 1;
            // A CNV running past its stretch is refused rather than shortened, so the drawn length
            // holds.
            if (cnv.last <= stretches[s].last &&
                !TooClose(placed, reference.markers, cnv.first, cnv.last, settings.minGap))
                stretch = &stretches[s];
        }
        if (stretch == nullptr)
            throw InputError("Could not place " + std::to_string(count) + " CNVs of up to " +
                             std::to_string(settings.maxLength) + " markers, " +
                             std::to_string(settings.minGap) + " markers apart, on the " +
                             std::to_string(total) + " chromosome X and Y markers of a " +
                             (male ? "male" : "female") +
                             " sample: plant fewer (--sex-chromosome-cnvs) or shorter CNVs");
        const std::vector<int>& copyNumbers = stretch->copies == 2 ? twoCopyNumbers
                                                                   : oneCopyNumbers;
        cnv.cn = copyNumbers[rng.below(copyNumbers.size())];
        // The coin is tossed only where there are two copies; a single copy takes 0 without a
        // draw.
        cnv.copied = stretch->copies == 2 ? static_cast<int>(rng.below(2)) : 0;
        placed.push_back(cnv);
    }
    // Placement order is random, so the CNVs are put in marker order once all are placed.
    std::sort(
        placed.begin(), placed.end(),
        [](const SexChromosomeCnv& a, const SexChromosomeCnv& b) { return a.first < b.first; });
    return placed;
}

std::vector<TruthCnv> TruthOfSexChromosomeCnvs(const std::string& id,
                                               const SexChromosomeMarkers& markers,
                                               const std::vector<SexChromosomeCnv>& cnvs) {
    // X's markers come first, so Y's are numbered from the first Y marker.
    const int firstY = static_cast<int>(std::find(markers.chr.begin(), markers.chr.end(), 'Y') -
                                        markers.chr.begin());
    std::vector<TruthCnv> truth;
    for (const SexChromosomeCnv& cnv : cnvs) {
        // The first marker decides for the whole CNV, which never crosses from one chromosome to
        // the other.
        const bool y = markers.chr[cnv.first] == 'Y';
        // With the first Y marker at index 1000, a CNV starting at index 1004 gets the number 5.
        const int base = y ? firstY : 0;
        truth.push_back({id, y ? kChromosomeY : kChromosomeX, markers.name[cnv.first],
                         markers.name[cnv.last], markers.pos[cnv.first], markers.pos[cnv.last],
                         cnv.cn, cnv.first - base + 1, cnv.last - base + 1});
    }
    return truth;
}

}  // namespace arraycnv
