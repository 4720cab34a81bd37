# Scores an arraycnv-family table (second file) against the simulator's origins.tsv (first
# file). A call matches a child's CNV on the same chromosome and side of copy number 2 when
# they share at least half the markers of each; a call lies in a CNV when at least half of its
# own markers are the CNV's (pieces of one CNV each lie in it).
BEGIN { FS = "\t" }
FNR == 1 { next }
FILENAME == ARGV[1] {
    n++; s[n] = $1; c[n] = $2; a[n] = $8; b[n] = $9; o[n] = $10; loss[n] = ($7 < 2)
    next
}
/^#/ { next }
{
    cls = $13; isloss = ($12 != 3); m = 0; inside = 0; len = $10 - $9 + 1
    for (k = 1; k <= n; k++) {
        if (s[k] != $1 || c[k] != $4 || loss[k] != isloss) continue
        lo = ($9 > a[k] ? $9 : a[k]); hi = ($10 < b[k] ? $10 : b[k]); shared = hi - lo + 1
        if (2 * shared >= len && !inside) inside = k
        if (2 * shared >= len && 2 * shared >= b[k] - a[k] + 1) { m = k; break }
    }
    origin = m ? (o[m] == "de-novo" ? "de-novo" : "inherited") : "unmatched"
    if (m) found[m] = 1
    if (m && o[m] == "de-novo" && cls == "de-novo") right[m] = 1
    count[origin, cls]++; byOrigin[origin]++; byClass[cls]++
    if (cls == "de-novo" && inside && o[inside] == "de-novo") insideRight++
    if (inside && o[inside] != "de-novo") { inInherited++; if (cls == "de-novo") inInheritedDeNovo++ }
}
END {
    for (k = 1; k <= n; k++)
        if (o[k] == "de-novo") { dn++; if (found[k]) dnFound++; if (right[k]) dnRight++ }
        else { inh++; if (found[k]) inhFound++ }
    ratio = "%d/%d = %.4f\n"
    printf "de novo CNVs %d, matched by a call %d, inherited CNVs %d, matched %d\n", dn, dnFound, inh, inhFound
    printf "de novo sensitivity (matched de novo CNVs classed de-novo)      " ratio, dnRight, dnFound, dnFound ? dnRight / dnFound : 0
    printf "de novo precision (de-novo calls matching a de novo CNV)        " ratio, count["de-novo", "de-novo"], byClass["de-novo"], byClass["de-novo"] ? count["de-novo", "de-novo"] / byClass["de-novo"] : 0
    printf "de novo precision (de-novo calls lying in a de novo CNV)        " ratio, insideRight, byClass["de-novo"], byClass["de-novo"] ? insideRight / byClass["de-novo"] : 0
    printf "inherited called de novo (calls matching an inherited CNV)      " ratio, count["inherited", "de-novo"], byOrigin["inherited"], byOrigin["inherited"] ? count["inherited", "de-novo"] / byOrigin["inherited"] : 0
    printf "inherited called de novo (calls lying in an inherited CNV)      " ratio, inInheritedDeNovo, inInherited, inInherited ? inInheritedDeNovo / inInherited : 0
    split("inherited-father inherited-mother inherited-both de-novo inconsistent untestable", names, " ")
    printf "%-10s", "calls of"; for (i = 1; i <= 6; i++) printf " %16s", names[i]; printf "\n"
    split("inherited de-novo unmatched", origins, " ")
    for (j = 1; j <= 3; j++) {
        printf "%-10s", origins[j]
        for (i = 1; i <= 6; i++) printf " %16d", count[origins[j], names[i]]
        printf "\n"
    }
}
