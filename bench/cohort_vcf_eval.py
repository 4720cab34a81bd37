"""Scores a cohort VCF of arraycnv-cohort vcf against a simulated cohort's truth.

    python3 bench/cohort_vcf_eval.py SIM_DIR COHORT_VCF

SIM_DIR is an arraycnv-simulate --common-cnvs output (truth.tsv, common_cnvs.tsv). Prints per
common CNV its records (reciprocal overlap >= 0.5, same type), AF against the truth frequency
(the table's: the cohort's carried alleles over 2 x samples, which it checks),
whether AN is 2 x genotyped samples on every record, and the genotype concordance with the
truth per true copy number on the common CNVs' records of at least 10 markers.
"""
import collections
import gzip
import sys

sim, vcf_path = sys.argv[1], sys.argv[2]


def chrom(text):
    text = text[3:] if text.startswith("chr") else text
    return text


def overlap(a0, a1, b0, b1):
    shared = min(a1, b1) - max(a0, b0) + 1
    return shared / max(a1 - a0 + 1, b1 - b0 + 1) if shared > 0 else 0.0


common = []
with open(f"{sim}/common_cnvs.tsv") as f:
    next(f)
    for line in f:
        c = line.rstrip("\n").split("\t")
        common.append(dict(chr=c[0], start=int(c[3]), end=int(c[4]), type=c[5], markers=int(c[6]),
                           freq=float(c[7]), alleles=int(c[9])))
truth = collections.defaultdict(list)  # sample -> (chr, start, end, cn)
with open(f"{sim}/truth.tsv") as f:
    next(f)
    for line in f:
        t = line.rstrip("\n").split("\t")
        truth[t[0]].append((t[1], int(t[4]), int(t[5]), int(t[6])))

records, samples = [], []
with gzip.open(vcf_path, "rt") as f:
    for line in f:
        if line.startswith("##"):
            continue
        v = line.rstrip("\n").split("\t")
        if line.startswith("#CHROM"):
            samples = v[9:]
            continue
        info = dict(kv.split("=") for kv in v[7].split(";") if "=" in kv)
        gts = [g.split(":") for g in v[9:]]
        records.append(dict(chr=chrom(v[0]), start=int(v[1]) + 1, end=int(info["END"]), type=info["SVTYPE"],
                            an=int(info["AN"]), af=float(info["AF"]) if info["AF"] != "." else None,
                            markers=int(info["NMARKERS"]), gts=gts))

an_ok = all(r["an"] == 2 * sum(1 for g in r["gts"] if g[0] != "./.") for r in records)
print(f"records {len(records)}; AN = 2 x genotyped samples on every record: {an_ok}")
one_record = 0
af_within = 0
concord = collections.Counter()
total = collections.Counter()
print("chr start end type markers truth_freq records AF |AF - truth|")
for c in common:
    hits = [r for r in records if r["chr"] == c["chr"] and r["type"] == c["type"] and
            overlap(r["start"], r["end"], c["start"], c["end"]) >= 0.5]
    one_record += len(hits) == 1
    assert abs(c["freq"] - c["alleles"] / (2 * len(samples))) < 5e-5, "truth frequency is not the cohort's"
    af = hits[0]["af"] if len(hits) == 1 else None
    if af is not None and abs(af - c["freq"]) <= 0.02:
        af_within += 1
    print(c["chr"], c["start"], c["end"], c["type"], c["markers"], f"{c['freq']:.4f}", len(hits), "NA" if af is None else f"{af:.4f}", "NA" if af is None else f"{abs(af - c['freq']):.4f}")
    for r in hits:
        if r["markers"] < 10:
            continue
        for s, g in zip(samples, r["gts"]):
            if g[0] == "./.":
                continue
            cn = 2
            for t in truth[s]:
                if t[0] == c["chr"] and overlap(t[1], t[2], c["start"], c["end"]) >= 0.5:
                    cn = t[3]
            total[cn] += 1
            concord[cn] += int(g[1]) == cn
print(f"common CNVs as one record: {one_record} of {len(common)}; AF within 0.02 of the truth frequency: "
      f"{af_within} of {len(common)}")
for cn in sorted(total):
    print(f"genotype concordance CN {cn}: {concord[cn]} of {total[cn]} = {concord[cn] / total[cn]:.4f}")
all_c = sum(concord[k] for k in (0, 1, 2, 3)); all_t = sum(total[k] for k in (0, 1, 2, 3))
print(f"genotype concordance CN 0-3: {all_c} of {all_t} = {all_c / all_t:.4f}")
