/*
 * Draws made-up LRR and BAF values marker by marker. The three Simulate functions differ in how
 * they get a marker's copy number and B count: from mosaic haplotypes with planted CNVs, from
 * given genotypes at two copies, or from per-haplotype copies. They then size the outputs to the
 * map and hand the markers in map order to DrawMarker, which adds the noise. Random numbers come
 * from the caller's Rng, and settings decide how many a marker uses, so adding or reordering a
 * draw changes the later values for the same seed.
 */
#include "model/sample_signal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace arraycnv {

namespace {

constexpr int kHeavyTailDof = 4;

// LRR noise deviate with unit variance: normal, or Student t scaled down by its sd.
double LrrDeviate(Rng& rng, bool heavyTails) {
    if (!heavyTails) return rng.normal();
    // A Student t with n degrees of freedom has variance n / (n - 2), which is 2 for n = 4, so the
    // deviate is multiplied by sqrt(0.5), about 0.707. This needs more than 2 degrees of freedom.
    static const double scale = std::sqrt((kHeavyTailDof - 2.0) / kHeavyTailDof);
    return rng.student_t(kHeavyTailDof) * scale;
}

// The GC wave's part of marker g's LRR.
double GcWave(const SampleSettings& settings, int g) {
    if (settings.gcWaveAmplitude == 0.0 || settings.gcWaveShape == nullptr) return 0.0;
    return settings.gcWaveAmplitude * (*settings.gcWaveShape)[static_cast<std::size_t>(g)];
}

}  // namespace

void DrawMarker(Rng& rng, const SampleSettings& settings, int pos, int cn, int b, double gcWave,
                float& lrr, float& baf) {
    const SignalModel& model = settings.model;
    double value = model.lrrMean[cn] +
                   settings.noiseScale * model.lrrSd[cn] * LrrDeviate(rng, settings.heavyTails);
    // The zero test also keeps the period out of use when there is no wave. At a period of
    // 2000000, position 500000 is a quarter turn and gets the full amplitude.
    if (settings.waveAmplitude != 0.0)
        value += settings.waveAmplitude *
                 std::sin(2.0 * std::numbers::pi * pos / settings.wavePeriodBp);
    if (gcWave != 0.0) value += gcWave;
    lrr = static_cast<float>(value);
    // Testing cn first keeps the division by cn below away from zero; with no copies left, BAF is
    // pure noise on [0, 1).
    if (cn == 0 || rng.uniform() < settings.bafOutlierFraction) {
        baf = static_cast<float>(rng.uniform());
    } else {
        // With cn 3 and b 1 the centre is 1/3. Drift moves only such heterozygous centres, so
        // homozygous clusters stay at 0 and 1, where the clamp piles up about half their values.
        double centre = static_cast<double>(b) / cn;
        if (b > 0 && b < cn) centre += settings.bafDrift;
        baf = static_cast<float>(std::clamp(centre + model.BafSd(cn, b) * rng.normal(), 0.0, 1.0));
    }
    // A zero fraction uses no random number, so turning missing markers off leaves the other draws
    // as they would be without this step.
    if (settings.nanFraction > 0.0 && rng.uniform() < settings.nanFraction) {
        lrr = std::numeric_limits<float>::quiet_NaN();
        baf = std::numeric_limits<float>::quiet_NaN();
    }
}

void SimulateSampleSignals(const MarkerMap& map, const HaplotypeMosaic& mosaic,
                           const std::vector<PlantedCnv>& cnvs, const SampleSettings& settings,
                           Rng& rng, std::vector<float>& lrr, std::vector<float>& baf,
                           std::vector<std::int8_t>* bAlleles) {
    const std::vector<int>& starts = mosaic.starts();
    lrr.assign(map.size(), 0.0f);
    baf.assign(map.size(), 0.0f);
    if (bAlleles) bAlleles->assign(map.size(), kUnknownGenotype);
    // Per marker: copy number and which haplotype the CNV keeps or copies.
    std::vector<std::uint8_t> copies(map.size(), 2);
    std::vector<std::uint8_t> source(map.size(), 0);
    for (const PlantedCnv& cnv : cnvs) {
        // One draw per CNV, so that all its markers lose or copy the same haplotype.
        const auto hap = static_cast<std::uint8_t>(rng.below(2));
        for (int i = cnv.first; i <= cnv.last; ++i) {
            copies[starts[cnv.chr] + i] = static_cast<std::uint8_t>(cnv.cn);
            source[starts[cnv.chr] + i] = hap;
        }
    }
    std::vector<std::uint8_t> h[2];
    for (int c = 1; c <= map.autosomes(); ++c) {
        mosaic.DrawHaplotypeInto(rng, c, h[0]);
        mosaic.DrawHaplotypeInto(rng, c, h[1]);
        for (int i = 0; i < starts[c + 1] - starts[c]; ++i) {
            const int g = starts[c] + i;
            const int cn = copies[g];
            const int kept = h[source[g]][i];
            // Stays 0 when no copy is left. With alleles 0 and 1 and haplotype 1 as source, cn 4
            // gives 0 + 1 + 2 * 1 = 3; at cn 2 the source has no effect.
            int b = 0;
            if (cn == 1)
                b = kept;
            else if (cn >= 2)
                b = h[0][i] + h[1][i] + (cn - 2) * kept;
            if (bAlleles && cn == 2) (*bAlleles)[g] = static_cast<std::int8_t>(b);
            DrawMarker(rng, settings, map.pos[g], cn, b, GcWave(settings, g), lrr[g], baf[g]);
        }
    }
}

void SimulateNormalSignals(const MarkerMap& map, const std::vector<std::uint8_t>& bAlleles,
                           const SampleSettings& settings, Rng& rng, std::vector<float>& lrr,
                           std::vector<float>& baf) {
    lrr.assign(map.size(), 0.0f);
    baf.assign(map.size(), 0.0f);
    for (int g = 0; g < map.size(); ++g)
        DrawMarker(rng, settings, map.pos[g], 2, bAlleles[g], GcWave(settings, g), lrr[g], baf[g]);
}

void SimulateHaplotypeSignals(const MarkerMap& map,
                              const std::array<std::vector<std::uint8_t>, 2>& alleles,
                              const std::array<std::vector<std::uint8_t>, 2>& copies,
                              const SampleSettings& settings, Rng& rng, std::vector<float>& lrr,
                              std::vector<float>& baf) {
    lrr.assign(map.size(), 0.0f);
    baf.assign(map.size(), 0.0f);
    for (int g = 0; g < map.size(); ++g) {
        const int cn = copies[0][g] + copies[1][g];
        // Copies 2 and 1 with alleles 1 and 0 give cn 3 and b 2.
        const int b = copies[0][g] * alleles[0][g] + copies[1][g] * alleles[1][g];
        DrawMarker(rng, settings, map.pos[g], cn, b, GcWave(settings, g), lrr[g], baf[g]);
    }
}

}  // namespace arraycnv
