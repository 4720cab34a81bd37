/*
 * Produces the GC percent columns of a marker map from one of three sources: a ready table, a
 * genome FASTA or a synthetic landscape. The table supplies its columns directly. The other two
 * start from columns of NaN and are filled one chromosome at a time, bins first and then each
 * window at each marker. Table and genome columns must pass RequireSpread before they are
 * returned, while the synthetic ones are returned without that check.
 */
#include "builder/gc_model_builder.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

#include "model/rng.h"
#include "builder/gc_bins.h"
#include "builder/genome_fasta.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// A synthetic chromosome reaches this far past its last marker.
constexpr std::int64_t kSyntheticTailBp = 500000;

// Window GC of every marker of chromosome c from its bins, into gc's columns.
void FillChromosome(const MarkerMap& map, const std::vector<int>& starts, int c,
                    const ChromosomeGcBins& bins, const std::vector<int>& windows, GcCovariates& gc,
                    std::string& clipped) {
    // Markers starts[c] to starts[c + 1] - 1 belong to chromosome c, and column k belongs to
    // windows[k]. The caller must have sized gc for all windows and markers.
    for (std::size_t k = 0; k < windows.size(); ++k) {
        // Only collects text, such as "1000000 bp on chromosome 21 (800000 bp)"; the window is
        // still computed, from the bins that exist. The caller prints one warning for all
        // chromosomes.
        if (windows[k] > bins.length)
            clipped += (clipped.empty() ? "" : ", ") + std::to_string(windows[k]) +
                       " bp on chromosome " + std::to_string(c) + " (" +
                       std::to_string(bins.length) + " bp)";
        for (int g = starts[c]; g < starts[c + 1]; ++g)
            gc.percent[k][static_cast<std::size_t>(g)] = WindowGcPercent(bins, map.pos[g],
                                                                         windows[k]);
    }
}

// NaN stands for "no value", so markers that are never filled, such as those on chromosomes past
// the autosomes, count as missing instead of reading as 0 percent GC.
GcCovariates EmptyColumns(const std::vector<int>& windows, int markers) {
    GcCovariates gc;
    gc.names = GcColumnNames(windows);
    gc.percent.assign(windows.size(), std::vector<float>(static_cast<std::size_t>(markers),
                                                         std::numeric_limits<float>::quiet_NaN()));
    return gc;
}

// Refuses a GC model with a column the caller's GC fit would leave out (no marker with a
// value, or one GC percent at every marker): --gc-adjust would then change nothing, and say
// nothing. source names the input the columns came from.
void RequireSpread(const GcCovariates& gc, const std::string& source) {
    // The first unusable column ends the build, even when the others are good.
    for (std::size_t k = 0; k < gc.percent.size(); ++k) {
        const std::vector<float>& column = gc.percent[k];
        if (UsableSpread(column)) continue;
        int values = 0;
        float value = 0.0f;
        for (const float v : column)
            if (std::isfinite(v)) {
                ++values;
                value = v;
            }
        char same[48] = "";
        // The common percent is quoted only when at least two markers have a value; otherwise the
        // count in the message already explains the refusal.
        if (values > 1) std::snprintf(same, sizeof same, ", all %.3f", static_cast<double>(value));
        throw InputError(source + ": GC column '" + gc.names[k] +
                         "' has no spread over the map's " + "markers (" + std::to_string(values) +
                         " of " + std::to_string(column.size()) + " markers have a GC value" +
                         same + "); a GC model needs GC percents that " + "vary between markers");
    }
}

// Counts cells, not markers: a marker without a value in both of two columns adds 2.
int MissingValues(const GcCovariates& gc) {
    int missing = 0;
    for (const std::vector<float>& column : gc.percent)
        for (const float v : column) missing += std::isnan(v);
    return missing;
}

}  // namespace

// The table takes precedence over the FASTA, and the FASTA over the synthetic landscape. detail is
// written only once a model is complete, so it keeps its old content when nothing is returned or
// an error is thrown.
std::optional<GcCovariates> BuildGcModel(const GcModelSettings& settings, const MarkerMap& map,
                                         std::string& detail) {
    const std::vector<int> starts = ChromosomeStarts(map);
    if (!settings.gcTable.empty()) {
        GcTableCounts counts;
        // Values are matched to the map by marker name. The settings' window widths play no part
        // here, because the table brings its own columns.
        GcCovariates gc = ReadGcTableOfNames(settings.gcTable, map.name, &counts);
        RequireSpread(gc, "GC table " + settings.gcTable);
        detail = std::to_string(counts.matched) + " of " + std::to_string(map.size()) +
                 " markers found in " + settings.gcTable + " (" + std::to_string(counts.unknown) +
                 " rows of other markers and " + std::to_string(counts.repeated) +
                 " repeated rows left out, " + std::to_string(map.size() - counts.matched) +
                 " markers and " + std::to_string(counts.missingValues) + " NA values get NA)";
        return gc;
    }
    if (settings.genomeFasta.empty() && !settings.synthetic) return std::nullopt;

    GcCovariates gc = EmptyColumns(settings.windows, map.size());
    std::string clipped;
    if (!settings.genomeFasta.empty()) {
        const GenomeFasta genome(settings.genomeFasta);
        for (int c = 1; c <= map.autosomes(); ++c) {
            // A chromosome without markers needs no sequence in the FASTA. Skipping it also keeps
            // starts[c + 1] - 1 below from pointing at a marker of an earlier chromosome, or at
            // -1.
            if (starts[c] == starts[c + 1]) continue;
            const ChromosomeGcBins bins = genome.Bins(c);
            const int last = starts[c + 1] - 1;
            // Checking the last marker covers the whole chromosome as long as positions ascend
            // within it. Positions are 1-based, so one equal to the length is still inside.
            if (map.pos[static_cast<std::size_t>(last)] > bins.length)
                throw InputError("Marker " + map.name[static_cast<std::size_t>(last)] +
                                 " at chromosome " + std::to_string(c) + ":" +
                                 std::to_string(map.pos[static_cast<std::size_t>(last)]) +
                                 " lies past the end of sequence " + genome.SequenceName(c) + " (" +
                                 std::to_string(bins.length) + " bp) of " + settings.genomeFasta +
                                 ": is the FASTA of the map's genome build?");
            FillChromosome(map, starts, c, bins, settings.windows, gc, clipped);
        }
        // Runs after all chromosomes are filled, since the spread is judged over the whole map.
        RequireSpread(gc, "Genome FASTA " + settings.genomeFasta);
    } else {
        for (int c = 1; c <= map.autosomes(); ++c) {
            if (starts[c] == starts[c + 1]) continue;
            // A fresh generator per chromosome keeps its landscape independent of how many draws
            // the others used, so a changed length on one leaves the rest as they were.
            Rng rng = Rng::ForStream(settings.seed, static_cast<std::uint64_t>(c));
            // The added 500000 bp equals half of a 1 Mb window, so a window of that width keeps
            // its full right half even at the last marker.
            const std::int64_t length = map.pos[static_cast<std::size_t>(starts[c + 1] - 1)] +
                                        kSyntheticTailBp;
            FillChromosome(map, starts, c, SyntheticGcBins(length, rng), settings.windows, gc,
                           clipped);
        }
    }
    if (!clipped.empty())
        std::cerr << "arraycnv-reference: warning: GC windows wider than their chromosome use the "
                     "whole chromosome: "
                  << clipped << '\n';
    std::string widths;
    for (const int w : settings.windows) widths += (widths.empty() ? "" : ", ") + std::to_string(w);
    // Gives, for example, "synthetic landscape, windows of 1000000, 50000 bp, 0 NA values".
    detail = std::string(settings.genomeFasta.empty() ? "synthetic landscape"
                                                      : "from " + settings.genomeFasta) +
             ", windows of " + widths + " bp, " + std::to_string(MissingValues(gc)) + " NA values";
    return gc;
}

}  // namespace arraycnv
