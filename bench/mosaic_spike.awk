# Plants mosaic events into one sample export (Name Chr Position GType LRR BAF, tab-separated,
# one header line). Read with -v events="chr:start:end:type:fraction;..." (positions of the
# marker map, whose build may differ from the export's), -v map=MAP (Name Chr Position ...,
# one header line) and -v seed=N. A marker the map does not hold is left as it is.
# Inside an event every marker's LRR gains the LRR of one copy lost (-0.66) or gained (0.40)
# times log2 of the copy ratio over log2 of one copy's, as the simulator's signal model, or
# with -v compression=C the shift C log2(copies / 2) of an array that compresses by C; the BAF
# of a heterozygous marker (GType AB) moves by the event's deviation, toward 0 or 1 at random
# (its phase is unknown); homozygous and uncalled markers keep their BAF.
function deviation(type, f) {
    if (type == "loss") return f / (2 * (2 - f))
    if (type == "gain") return f / (2 * (2 + f))
    return f / 2
}
function shift(type, f) {
    if (compression != "" && type != "cnloh") {
        return compression * log((type == "loss" ? 2 - f : 2 + f) / 2) / log(2)
    }
    if (type == "loss") return -0.66 * log((2 - f) / 2) / log(0.5)
    if (type == "gain") return 0.40 * log((2 + f) / 2) / log(1.5)
    return 0
}
BEGIN {
    FS = OFS = "\t"
    srand(seed)
    getline line < map
    while ((getline line < map) > 0) {
        split(line, m, "[ \t]+")
        mapChr[m[1]] = m[2]; mapPos[m[1]] = m[3] + 0
    }
    n = split(events, list, ";")
    for (k = 1; k <= n; ++k) {
        split(list[k], e, ":")
        chr[k] = e[1]; lo[k] = e[2] + 0; hi[k] = e[3] + 0
        dev[k] = deviation(e[4], e[5]); lrr[k] = shift(e[4], e[5])
    }
}
NR == 1 { print; next }
{
    if (!($1 in mapChr)) { print; next }
    c = mapChr[$1]; p = mapPos[$1]
    for (k = 1; k <= n; ++k) {
        if (c != chr[k] || p < lo[k] || p > hi[k]) continue
        if ($5 != "NaN") $5 = sprintf("%.7g", $5 + lrr[k])
        if ($4 == "AB" && $6 != "NaN") {
            b = $6 + (rand() < 0.5 ? -dev[k] : dev[k])
            $6 = sprintf("%.7g", b < 0 ? 0 : (b > 1 ? 1 : b))
        }
        break
    }
    print
}
