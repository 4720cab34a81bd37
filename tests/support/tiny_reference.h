#ifndef ARRAYCNV_TESTS_SUPPORT_TINY_REFERENCE_H
#define ARRAYCNV_TESTS_SUPPORT_TINY_REFERENCE_H

#include <string>
#include <vector>

namespace arraycnv::testing {

// A planted change of one sample: markers first..last (0-based, inclusive) of chromosome chr
// get LRR lrr and homozygous BAF (or heterozygous-looking BAF for a duplication when dup).
struct PlantedSignal {
    int chr, first, last;
    float lrr;
};

// Writes a small reference under dir/configfile for the default platform: chromosome c of
// markersPerChr[c - 1] markers named "rs<c>_<i>" at positions 1000 * (i + 1), a random
// training panel, flat model tables and p-value tables whose entry (row i, column j) is
// (i + 1) / 1000 + j / 100000.
void WriteTinyReference(const std::string& dir, const std::vector<int>& markersPerChr);

// A sample file in the plain layout for the same markers: normal noise (sd 0.15) and
// heterozygous or homozygous BAF at random, with the planted changes. seed selects the noise.
std::string TinySampleFile(const std::vector<int>& markersPerChr,
                           const std::vector<PlantedSignal>& planted, unsigned seed);

// A small human marker map for the builder: three autosomes of 400 markers and an X of 120
// with markers in both of GRCh37's pseudo-autosomal ranges. Every third autosome marker is
// named kgp... when currentNames, so that the classic naming rule leaves it out; the others
// are rs....
std::string SmallHumanMapWithX(bool currentNames);

}  // namespace arraycnv::testing

#endif
