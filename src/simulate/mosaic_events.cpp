/*
 * Plants changes carried by a share of a sample's cells and rewrites the marker signals to match.
 * PlantMosaicEvents picks the stretches, ApplyMosaicEvents draws two haplotypes for each and
 * passes its markers one by one to ApplyMosaicChange, and MosaicTruthOfSample turns the same
 * events into truth rows. Events store marker indices within their chromosome, so the chromosome's
 * start must be added to reach the genome-wide vectors. Random numbers come from the caller's
 * generator, so changing the order of the draws changes the result for a given seed.
 */
#include "simulate/mosaic_events.h"

#include <algorithm>
#include <cmath>

#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// Random tries for each event. Running out means that no try succeeded, not that no free place
// exists.
constexpr int kPlacementTries = 10000;

// The list must not be empty, since the index is drawn below its size.
template <typename T>
const T& Pick(const std::vector<T>& values, Rng& rng) {
    return values[static_cast<std::size_t>(rng.below(values.size()))];
}

// Whether markers [first, last] of chr stay gap markers away from every placed stretch.
bool IsClear(int chr, int first, int last, int gap, const std::vector<PlantedCnv>& avoid,
             const std::vector<PlantedMosaic>& placed) {
    // The gap must be wholly free: with gap 100 and a placed stretch ending at marker 500, the new
    // one may start at 601 but not at 600.
    auto clear = [&](int c, int f, int l) { return c != chr || last + gap < f || l + gap < first; };
    for (const PlantedCnv& cnv : avoid)
        if (!clear(cnv.chr, cnv.first, cnv.last)) return false;
    for (const PlantedMosaic& event : placed)
        if (!clear(event.chr, event.first, event.last)) return false;
    return true;
}

// Copies of the sample at the stretch and the B allele share for alleles a (of the haplotype
// the change acts on) and b (of the other).
void MixedCopies(MosaicChange change, double f, int a, int b, double& copies, double& bShare) {
    // Averages over changed and unchanged cells. With f = 0.2, a = 1 and b = 0, a loss gives 1.8
    // copies with 0.8 of B, a share of 0.444; a gain gives 1.2 / 2.2 = 0.545.
    double bCopies = 0.0;
    copies = 2.0;
    switch (change) {
        case MosaicChange::Loss:
            copies = 2.0 - f;
            bCopies = (1.0 - f) * a + b;
            break;
        case MosaicChange::Gain:
            copies = 2.0 + f;
            bCopies = (1.0 + f) * a + b;
            break;
        // The changed haplotype replaces the other in a share f of the cells, so the total stays
        // at two and only the balance moves: f = 0.2, a = 1 and b = 0 give 1.2 / 2 = 0.6.
        case MosaicChange::CnLoh:
            copies = 2.0;
            bCopies = (1.0 + f) * a + (1.0 - f) * b;
            break;
    }
    bShare = bCopies / copies;
}

// The LRR shift of copies against two, scaled by the model's LRR at one copy lost or gained.
double LrrShift(const SignalModel& model, double copies) {
    if (copies == 2.0) return 0.0;
    const double ratio = std::log2(copies / 2.0);
    // The scaling reaches the model's full mean at exactly one or three copies. For 1.8 copies,
    // log2(0.9) / log2(0.5) is about 0.152 of the one-copy mean; for 2.2 copies, log2(1.1) /
    // log2(1.5) is about 0.235 of the three-copy mean.
    return copies < 2.0 ? model.lrrMean[1] * ratio / std::log2(0.5)
                        : model.lrrMean[3] * ratio / std::log2(1.5);
}

}  // namespace

const char* MosaicChangeName(MosaicChange change) {
    switch (change) {
        case MosaicChange::Loss:
            return "loss";
        case MosaicChange::Gain:
            return "gain";
        case MosaicChange::CnLoh:
            break;
    }
    return "cnloh";
}

// Compares with the names MosaicChangeName gives, so the two cannot drift apart. The match is
// exact, including case, and change is left untouched when it fails.
bool ParseMosaicChange(const std::string& text, MosaicChange& change) {
    for (const MosaicChange c : {MosaicChange::Loss, MosaicChange::Gain, MosaicChange::CnLoh})
        if (text == MosaicChangeName(c)) {
            change = c;
            return true;
        }
    return false;
}

std::vector<PlantedMosaic> PlantMosaicEvents(const MarkerMap& map,
                                             const MosaicPlantingSettings& settings,
                                             const std::vector<PlantedCnv>& avoid, Rng& rng) {
    const std::vector<int> starts = ChromosomeStarts(map);
    const int total = map.size();
    std::vector<PlantedMosaic> placed;
    for (int e = 0; e < settings.events; ++e) {
        PlantedMosaic event;
        event.change = Pick(settings.changes, rng);
        event.fraction = Pick(settings.fractions, rng);
        // Change, fraction and length are drawn once, outside the retries. Redrawing the length
        // after a failed try would favour short events in crowded samples.
        const int length = Pick(settings.lengthsBp, rng);
        bool done = false;
        for (int attempt = 0; attempt < kPlacementTries && !done; ++attempt) {
            // The start is uniform over the map's markers, so a chromosome is tried in proportion
            // to its marker count.
            const int g = static_cast<int>(rng.below(static_cast<std::uint64_t>(total)));
            const int chr = map.chr[static_cast<std::size_t>(g)];
            int last = g;
            // Extends to the last marker less than length bp from the start: from position 1000000
            // with a length of 2000000, a marker at 2999999 is included and one at 3000000 is not.
            while (last + 1 < starts[chr + 1] && map.pos[static_cast<std::size_t>(last + 1)] -
                                                         map.pos[static_cast<std::size_t>(g)] <
                                                     length)
                ++last;
            // A stretch cut short by the chromosome's end is not the length asked for.
            if (last + 1 >= starts[chr + 1]) continue;
            event.chr = chr;
            event.first = g - starts[chr];
            event.last = last - starts[chr];
            done = IsClear(chr, event.first, event.last, settings.minGap, avoid, placed);
        }
        if (!done)
            throw InputError("Mosaic event " + std::to_string(e + 1) + " of " +
                             std::to_string(settings.events) + " (" + std::to_string(length) +
                             " bp) does not fit beside the others and the sample's CNVs");
        // Later events are checked against this one through placed, which is why sorting waits
        // until all are in.
        placed.push_back(event);
    }
    std::sort(placed.begin(), placed.end(), [](const PlantedMosaic& a, const PlantedMosaic& b) {
        return a.chr != b.chr ? a.chr < b.chr : a.first < b.first;
    });
    return placed;
}

void ApplyMosaicChange(MosaicChange change, double fraction, int changedAllele, int otherAllele,
                       bool copyNumberProbe, const SampleSettings& settings, Rng& rng, float& lrr,
                       float& baf) {
    // Returns before any draw, so a marker without a value uses no random numbers.
    if (std::isnan(lrr)) return;
    const SignalModel& model = settings.model;
    double copies, bShare;
    MixedCopies(change, fraction, changedAllele, otherAllele, copies, bShare);
    lrr = static_cast<float>(lrr + LrrShift(model, copies));
    if (copyNumberProbe || std::isnan(baf)) return;
    // An outlier's BAF is uniform over 0 to 1 and says nothing about the alleles.
    if (rng.uniform() < settings.bafOutlierFraction) {
        baf = static_cast<float>(rng.uniform());
        return;
    }
    // At a share of 0 or 1 only one allele is present, so the drift is left out and the homozygous
    // spread applies.
    const bool homozygous = bShare <= 0.0 || bShare >= 1.0;
    const double centre = homozygous ? bShare : bShare + settings.bafDrift;
    const double sd = homozygous ? model.bafSdHomozygous : model.bafSdHalf;
    // Noise around a centre near 0 or 1 could leave the range of a BAF, so the result is clamped.
    baf = static_cast<float>(std::clamp(centre + sd * rng.normal(), 0.0, 1.0));
}

void ApplyMosaicEvents(const MarkerMap& map, const HaplotypeMosaic& mosaic,
                       const std::vector<PlantedMosaic>& events, const SampleSettings& settings,
                       Rng& rng, std::vector<float>& lrr, std::vector<float>& baf,
                       std::vector<MosaicEventAlleles>* alleles) {
    const std::vector<int> starts = ChromosomeStarts(map);
    std::vector<std::uint8_t> changed, other;
    // Cleared first so that entry e belongs to event e, which PhaseGenotypes relies on.
    if (alleles) alleles->clear();
    for (const PlantedMosaic& event : events) {
        // Haplotypes are drawn for the chromosome and indexed by marker within it; only the
        // event's stretch is used. The end iterators below add 1 because event.last is inclusive.
        mosaic.DrawHaplotypeInto(rng, event.chr, changed);
        mosaic.DrawHaplotypeInto(rng, event.chr, other);
        if (alleles)
            alleles->push_back({{changed.begin() + event.first, changed.begin() + event.last + 1},
                                {other.begin() + event.first, other.begin() + event.last + 1}});
        for (int i = event.first; i <= event.last; ++i) {
            const std::size_t g = static_cast<std::size_t>(starts[event.chr] + i);
            ApplyMosaicChange(event.change, event.fraction, changed[static_cast<std::size_t>(i)],
                              other[static_cast<std::size_t>(i)], IsCopyNumberProbe(map.name[g]),
                              settings, rng, lrr[g], baf[g]);
        }
    }
}

std::vector<MosaicTruthRow> MosaicTruthOfSample(const std::string& id, const MarkerMap& map,
                                                const std::vector<PlantedMosaic>& events) {
    const std::vector<int> starts = ChromosomeStarts(map);
    std::vector<MosaicTruthRow> rows;
    for (const PlantedMosaic& e : events) {
        const std::size_t first = static_cast<std::size_t>(starts[e.chr] + e.first);
        const std::size_t last = static_cast<std::size_t>(starts[e.chr] + e.last);
        // Marker numbers in the truth count from 1 within the chromosome, so index 0 becomes 1.
        rows.push_back({id, map.label[static_cast<std::size_t>(e.chr)], map.pos[first],
                        map.pos[last], e.first + 1, e.last + 1, MosaicChangeName(e.change),
                        e.fraction});
    }
    return rows;
}

}  // namespace arraycnv
