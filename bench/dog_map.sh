#!/usr/bin/env bash
# Writes a dog-like marker map: 38 autosomes with the relative sizes of the dog genome, chrX
# (its pseudo-autosomal part at 1-6,600,000), chr-prefixed labels, array-style names, and a
# few markers on chrUn_... and chrM that a builder leaves out. Markers are spread over each
# chromosome in proportion to its length; about 2% are cn probes (PFB 2). The same arguments
# give the same file.
#
#   bench/dog_map.sh OUT_FILE [MARKERS] [SEED]
set -euo pipefail
out="$1"
markers="${2:-300000}"
seed="${3:-1}"
awk -v total="$markers" -v seed="$seed" 'BEGIN {
    OFS = "\t"
    # Chromosome lengths in Mb, chr1..chr38 then X.
    split("122.7 85.4 91.9 88.3 88.9 77.6 81.0 74.3 61.1 69.3 74.4 72.5 63.2 61.0 64.2 " \
          "59.6 64.3 55.8 53.7 58.1 50.9 61.4 52.3 47.7 51.6 39.0 45.9 41.2 41.8 40.2 " \
          "39.8 38.8 31.4 42.1 26.5 30.8 30.9 23.9 123.9", mb, " ")
    genome = 0
    for (c = 1; c <= 39; ++c) genome += mb[c]
    srand(seed)
    print "Name", "Chr", "Position", "PFB"
    k = 0
    for (c = 1; c <= 39; ++c) {
        label = c == 39 ? "chrX" : "chr" c
        n = int(total * mb[c] / genome)
        step = mb[c] * 1e6 / n
        for (i = 0; i < n; ++i) {
            ++k
            pos = int(i * step + 1 + rand() * (step - 1))
            if (rand() < 0.02) { print "cnvDog" k, label, pos, 2; continue }
            pfb = rand() < 0.9 ? 0.05 + 0.9 * rand() : (rand() < 0.5 ? 0.05 * rand() : 1 - 0.05 * rand())
            name = k % 3 == 0 ? "BICF2G630" k : k % 3 == 1 ? "BICF2P" k : "TIGRP2P" k
            printf "%s\t%s\t%d\t%.4f\n", name, label, pos, pfb
        }
    }
    for (i = 1; i <= 20; ++i) printf "chrUnMarker%d\tchrUn_AAEX0%d\t%d\t0.5\n", i, i, 1000 * i
    for (i = 1; i <= 5; ++i) printf "mitoMarker%d\tchrM\t%d\t0.5\n", i, 100 * i
}' > "$out"
