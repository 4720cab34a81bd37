// Times the mosaic caller (--mosaic) on one full-chip sample: a synthesised map of 560,000
// markers, BAF from genotypes drawn at the map's frequencies with array-like spread, LRR with
// Gaussian noise; once without events and once with a 10 Mb loss (f = 0.3) and a 20 Mb CN-LOH
// (f = 0.2), one thread. Prints the thread CPU time per sample, the fastest and the median of
// ten runs, and the events called; what the caller adds to a run is this time (the LRR and
// BAF copies it reads are a few milliseconds more).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "hmm/hmm_markers.h"
#include "model/marker_map.h"
#include "mosaic/mosaic_caller.h"
#include "run_times.h"

namespace {

// Planted: the first 10 Mb of chromosome 2 lose one copy in 30% of cells, 20 Mb of
// chromosome 6 (from 40 Mb) are copy-neutral LOH in 20%.
void DrawSample(const arraycnv::MarkerMap& map, bool planted, std::vector<float>& lrr,
                std::vector<float>& baf) {
    std::mt19937 rng(3);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    lrr.resize(map.pos.size());
    baf.resize(map.pos.size());
    for (std::size_t g = 0; g < lrr.size(); ++g) {
        const double p = arraycnv::MarkerFrequency(map.name[g], map.pfb[g]);
        const int b = (unit(rng) < p) + (unit(rng) < p);
        double centre = 0.5 * b, shift = 0.0;
        const bool loss = map.chr[g] == 2 && map.pos[g] < 10000000;
        const bool cnloh = map.chr[g] == 6 && map.pos[g] > 40000000 && map.pos[g] < 60000000;
        if (planted && b == 1 && (loss || cnloh))
            centre += (unit(rng) < 0.5 ? -1 : 1) * (loss ? 0.3 / (2 * 1.7) : 0.1);
        if (planted && loss) shift = 0.66 * std::log2(1.7 / 2);
        const float sd = b == 1 ? 0.035f : 0.016f;
        lrr[g] = static_cast<float>(shift) + 0.18f * noise(rng);
        baf[g] = std::clamp(static_cast<float>(centre) + sd * noise(rng), 0.0f, 1.0f);
    }
}

}  // namespace

int main() {
    using namespace arraycnv;
    const MarkerMap map = SynthesizeMarkerMap(560000, 7);
    Intensity store;
    store.InitialIntensity();
    store.markerCount = Vector<int>(kClassicAutosomes + 1, 0);
    for (int g = 0; g < map.size(); ++g) ++store.markerCount[map.chr[g]];
    store.chrStart = ChromosomeOffsets(store.markerCount);
    for (int c = 1; c <= kClassicAutosomes; ++c)
        store.markerPosition[c] = Vector<int>(store.markerCount[c], 0);
    std::vector<double> frequency;
    for (int g = 0; g < map.size(); ++g) {
        const int c = map.chr[g];
        store.markerPosition[c][g - store.chrStart[c]] = map.pos[g];
        frequency.push_back(MarkerFrequency(map.name[g], map.pfb[g]));
    }
    const MosaicMarkers markers = MakeMosaicMarkers(store, Vector<double>(frequency),
                                                    GenomeBuild::GRCh37);
    std::vector<float> lrr, baf;
    for (const bool planted : {false, true}) {
        DrawSample(map, planted, lrr, baf);
        std::vector<MosaicEvent> events;
        const std::vector<double> times = bench::CpuTimesMs(
            10, [&] { events = CallMosaicEvents(markers, lrr.data(), baf.data(), {}); });
        std::printf(
            "mosaic caller, %d markers, %s: fastest %.1f ms CPU, median %.1f ms, %zu "
            "events\n",
            map.size(), planted ? "two planted events" : "no event", bench::Fastest(times),
            bench::Median(times), events.size());
        for (const MosaicEvent& e : events)
            std::printf("  chr%s %s %d-%d %s f=%.3f lod %.1f\n", e.chr.c_str(), e.arm.c_str(),
                        e.start, e.end, MosaicTypeName(e.type), e.cellFraction, e.lod);
    }
    return 0;
}
