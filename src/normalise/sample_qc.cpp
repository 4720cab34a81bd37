/*
 * Measures a sample's LRR noise, its genomic waviness and how its BAF values spread over certain
 * bands. QcMarkersOf runs first and reduces the marker map to tile boundaries, tile GC and SNP
 * flags; the two Measure functions only read that result, so one QcMarkers can serve many samples.
 * Its indices are genome-wide, so the LRR and BAF vectors must follow the store's marker order. A
 * figure that cannot be computed stays NaN, which keeps it apart from a measured 0.
 */
#include "normalise/sample_qc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "containers/order_statistics.h"
#include "store/missing_lrr.h"

namespace arraycnv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The LRR SD counts the values in [-2, 2].
constexpr float kSdLrrRange = 2.0f;

// Takes two passes, the means first and then the centred products. y is read at x's indices, so
// both must have the same length.
double Correlation(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double mx = 0.0, my = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // The negated tests catch NaN sums as well as zero ones. Empty input also ends here, because
    // its sums stay 0.
    if (!(sxx > 0.0) || !(syy > 0.0)) return kNaN;
    return sxy / std::sqrt(sxx * syy);
}

}  // namespace

QcMarkers QcMarkersOf(const Intensity& store, const GcCovariates* gc) {
    QcMarkers markers;
    const int n = store.markerTotal();
    markers.snp.assign(static_cast<std::size_t>(n), 1);
    for (int c = 1; c <= store.autosomes; ++c) {
        int lastTile = -1;
        for (int i = 0; i < store.markerCount[c]; ++i) {
            const int g = store.chrStart[c] + i;
            if (store.markerName[c][i].starts_with("cn"))
                markers.snp[static_cast<std::size_t>(g)] = 0;
            const int tile = store.markerPosition[c][i] / kWaveTileBp;
            // Tile numbers start again on each chromosome, so its first marker opens a tile
            // whatever its number. Position 2,999,999 gives tile 2 and 3,000,000 gives tile 3; a
            // stretch without markers gets no entry.
            if (i == 0 || tile != lastTile) markers.tileStart.push_back(g);
            lastTile = tile;
        }
    }
    // This closing entry lets tile t end at tileStart[t + 1]; loops over tiles therefore stop one
    // entry short of the vector's size.
    markers.tileStart.push_back(n);
    markers.hasGc = gc != nullptr && !gc->empty();
    if (!markers.hasGc) return markers;
    const std::vector<float>& percent = gc->percent[0];
    for (std::size_t t = 0; t + 1 < markers.tileStart.size(); ++t) {
        double sum = 0.0;
        int count = 0;
        for (int g = markers.tileStart[t]; g < markers.tileStart[t + 1]; ++g)
            if (std::isfinite(percent[static_cast<std::size_t>(g)])) {
                sum += percent[static_cast<std::size_t>(g)];
                ++count;
            }
        // A tile without GC still gets an entry, so that tileGc[t] keeps describing the tile that
        // begins at tileStart[t].
        markers.tileGc.push_back(count > 0 ? sum / count : kNaN);
    }
    return markers;
}

Waviness MeasureWaviness(const Vector<float>& lrr, const QcMarkers& markers) {
    Waviness w{kNaN, kNaN, 0};
    // A tile's values are selected among as read: float to double keeps order and value, so
    // its median is the same number at half the memory to reorder.
    std::vector<float> values;
    std::vector<double> medians, tileGc;
    const float* v = lrr.data();
    for (std::size_t t = 0; t + 1 < markers.tileStart.size(); ++t) {
        values.clear();
        for (int g = markers.tileStart[t]; g < markers.tileStart[t + 1]; ++g)
            if (IsUsableLrr(v[g])) values.push_back(v[g]);
        // A sparse tile is left out of both vectors, which keeps medians and the local tileGc in
        // step with each other, though no longer with tileStart.
        if (static_cast<int>(values.size()) < kWaveTileMinMarkers) continue;
        medians.push_back(Median(values));
        tileGc.push_back(markers.hasGc ? markers.tileGc[t] : kNaN);
    }
    w.tiles = static_cast<int>(medians.size());
    if (medians.empty()) return w;
    std::vector<double> deviations(medians);
    const double centre = Median(deviations);
    // Median has reordered deviations, so each entry is rebuilt from medians, whose order still
    // matches tileGc. Medians -0.1, 0.1 and 0.3 have centre 0.1, deviations 0.2, 0 and 0.2, and so
    // a WF of 0.2.
    for (std::size_t t = 0; t < medians.size(); ++t) deviations[t] = std::fabs(medians[t] - centre);
    w.wf = Median(deviations);
    if (!markers.hasGc) return w;
    std::vector<double> x, y;
    for (std::size_t t = 0; t < medians.size(); ++t)
        if (std::isfinite(tileGc[t])) {
            x.push_back(medians[t]);
            y.push_back(tileGc[t]);
        }
    // The correlation gives GCWF its sign: a WF of 0.04 with correlation -0.5 yields -0.02.
    if (x.size() >= 3) w.gcwf = w.wf * Correlation(x, y);
    return w;
}

SignalFigures MeasureSignalFigures(const Vector<float>& lrr, const Vector<float>& baf,
                                   const QcMarkers& markers) {
    SignalFigures f{kNaN, kNaN, kNaN};
    const int n = std::min(lrr.dim(), baf.dim());
    // Homozygous deletions and failed markers (beyond +-2) would make the SD measure them
    // rather than the noise.
    auto counts = [](float v) { return v >= -kSdLrrRange && v <= kSdLrrRange; };
    double sum = 0.0;
    long good = 0;
    for (int g = 0; g < lrr.dim(); ++g)
        if (counts(lrr[g])) {
            sum += lrr[g];
            ++good;
        }
    // The divisor is good - 1, so a single value gives no SD.
    if (good > 1) {
        const double mean = sum / static_cast<double>(good);
        double squares = 0.0;
        for (int g = 0; g < lrr.dim(); ++g)
            if (counts(lrr[g])) squares += (lrr[g] - mean) * (lrr[g] - mean);
        f.lrrSd = std::sqrt(squares / static_cast<double>(good - 1));
    }
    // Counted as sums of the tests' outcomes: a BAF's band is a coin toss per marker, which a
    // branch per marker would pay for.
    long counted = 0, drifting = 0, heterozygous = 0;
    for (int g = 0; g < n; ++g) {
        const float b = baf[g];
        const double wide = b;
        const bool usable = IsUsableLrr(lrr[g]);
        const bool counts = (markers.snp[static_cast<std::size_t>(g)] != 0) & usable & (b >= 0.0f) &
                            (b <= 1.0f);
        counted += counts;
        // The bounds are doubles, so the float nearest to 0.2 falls inside its band and the one
        // nearest to 0.8 falls outside; 0.25 and 0.75 are exact and excluded.
        drifting += counts & (((wide > 0.2) & (wide < 0.25)) | ((wide > 0.75) & (wide < 0.8)));
        heterozygous += counts & (wide > 0.3) & (wide < 0.7);
    }
    if (counted > 0) {
        f.bafDrift = static_cast<double>(drifting) / static_cast<double>(counted);
        f.hetShare = static_cast<double>(heterozygous) / static_cast<double>(counted);
    }
    return f;
}

}  // namespace arraycnv
