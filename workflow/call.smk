# The call entry: shards of a sample list, or of a VCF's samples by ranges, each called by one
# `arraycnv call` run into shards/call.<k>.*, and merged in sample order into calls.tsv,
# qc.tsv, pass.txt and results.txt (one header each where the tables have one), the files one
# run of `arraycnv call` over every sample writes. With vcf_out, the cohort VCF is written
# from the merged tables by the same writer as the caller's own --vcf-out.
#
# A VCF shard is a range of the VCF's samples given to the caller as --sample-subset: each
# shard reads the one file for its own columns; no per-sample file is written.

import subprocess

VCF_INPUT = str(config.get("vcf", "") or "")
REFERENCE_DIR = str(config.get("reference", "") or "")
VCF_OUT = str(config.get("vcf_out", "") or "")



def default_convert():
    # arraycnv-convert installed beside the caller, else the one on PATH.
    beside = os.path.join(os.path.dirname(CALLER), "arraycnv-convert")
    return beside if os.path.dirname(CALLER) and os.path.isfile(beside) else "arraycnv-convert"


CONVERT = str(config.get("convert", "") or default_convert())

if not REFERENCE_DIR:
    raise ValueError("entry=call needs reference=DIR, the folder arraycnv-reference wrote")
# Options the workflow gives each shard itself; call's options are whole words.
CALL_OWNED = {"--reference": "reference", "--samples": "samples", "--vcf": "vcf",
              "--report": "samples or vcf", "--sample-subset": "shard_size", "-o": "outdir",
              "--threads": "threads", "--vcf-out": "vcf_out", "--force": "outdir",
              "--resume": "outdir"}
for token in OPTION_WORDS:
    if token in CALL_OWNED:
        raise ValueError(f"options must not hold {token}: the workflow sets it "
                         f"(see {CALL_OWNED[token]})")
if VCF_OUT and (os.path.dirname(VCF_OUT) or not VCF_OUT.endswith((".bcf", ".vcf.gz", ".vcf"))):
    raise ValueError(f"vcf_out must be a file name in outdir ending .bcf, .vcf.gz or .vcf, "
                     f"not '{VCF_OUT}'")


def in_workdir(path):
    return os.path.join(WORKDIR, path)


def vcf_sample_ids(path):
    # The VCF's sample IDs in its column order, as bcftools lists them.
    listed = subprocess.run(["bcftools", "query", "-l", path], capture_output=True)
    if listed.returncode != 0:
        raise ValueError(f"the samples of VCF {path} cannot be listed: "
                         f"{listed.stderr.decode(errors='replace').strip()}")
    return lines_of(listed.stdout)


REFERENCE_FOLDER = in_workdir(REFERENCE_DIR)
if VCF_INPUT:
    INPUT = in_workdir(VCF_INPUT)
    SAMPLE_IDS = vcf_sample_ids(INPUT)
    PAIRS = None
else:
    INPUT = os.path.abspath(config["samples"])
    PAIRS = read_pairs(INPUT)
    SAMPLE_IDS = [sample for _, sample in PAIRS]
SHARDS = list(range((len(SAMPLE_IDS) + SHARD_SIZE - 1) // SHARD_SIZE))


def shard_ids(k):
    return SAMPLE_IDS[k * SHARD_SIZE:(k + 1) * SHARD_SIZE]


def shard_list(k):
    # The shard's sample pairs (a sample list) or its sample IDs (a VCF's --sample-subset).
    return os.path.join(SHARD_DIR, f"{'subset' if VCF_INPUT else 'samples'}.{k}.txt")


def shard_prefix(k):
    return os.path.join(SHARD_DIR, f"call.{k}")


SETTINGS = os.path.join(SHARD_DIR, "settings.txt")
# The outputs of a call run, by the name of their rule input and output.
OUTPUT_KINDS = {"calls": "calls.tsv", "qc": "qc.tsv", "passed": "pass.txt", "results": "results.txt"}

if is_main_process():
    OUTDIR_LOCK = hold_outdir()
    for k in SHARDS:
        if VCF_INPUT:
            text = b"".join(sample + b"\n" for sample in shard_ids(k))
        else:
            pairs = PAIRS[k * SHARD_SIZE:(k + 1) * SHARD_SIZE]
            text = b"".join(path + b" " + sample + b"\n" for path, sample in pairs)
        write_if_changed(shard_list(k), text)
    write_if_changed(SETTINGS, f"entry: call\narraycnv: {CALLER}\nreference: {REFERENCE_FOLDER}\n"
                               f"input: {'vcf' if VCF_INPUT else 'samples'}\n"
                               f"options: {OPTIONS}\n".encode())


def shard_inputs(wildcards):
    # A VCF is an input of every shard; a list's shard depends on its own intensity files (a
    # missing one is left for the caller to name in the shard's log).
    if VCF_INPUT:
        return [INPUT]
    k = int(wildcards.k)
    paths = (in_workdir(os.fsdecode(path)) for path, _ in PAIRS[k * SHARD_SIZE:(k + 1) * SHARD_SIZE])
    return [path for path in paths if os.path.isfile(path)]


def input_words(wildcards, input):
    # The shard's input as caller words.
    if VCF_INPUT:
        return shlex.join(["--vcf", INPUT, "--sample-subset", input.samples])
    return shlex.join(["--samples", input.samples])


localrules: all, merge

wildcard_constraints:
    k=r"\d+",


MERGED = {key: os.path.join(OUTDIR, kind) for key, kind in OUTPUT_KINDS.items()}
MERGED_VCF = {"vcf": os.path.join(OUTDIR, VCF_OUT)} if VCF_OUT else {}
# What the workflow writes (its rule all).
TARGETS = [*MERGED.values(), *MERGED_VCF.values()]


rule shard:
    input:
        samples=os.path.join(SHARD_DIR, ("subset" if VCF_INPUT else "samples") + ".{k}.txt"),
        settings=SETTINGS,
        reference=reference_folder_files(REFERENCE_FOLDER),
        intensity=shard_inputs,
    output:
        **{key: os.path.join(SHARD_DIR, "call.{k}." + kind) for key, kind in OUTPUT_KINDS.items()},
    log:
        os.path.join(SHARD_DIR, "log.{k}.txt"),
    params:
        input=input_words,
        prefix=lambda wildcards: shard_prefix(wildcards.k),
        options=shlex.join(OPTION_WORDS),
    threads: THREADS
    # --force: a shard job killed before its outputs got their names leaves its work folder,
    # which the rerun replaces. The configured threads, whatever Snakemake gives the job.
    shell:
        "cd {WORKDIR:q}; {CALLER} call --reference {REFERENCE_FOLDER:q} {params.input} "
        "-o {params.prefix:q} --threads {THREADS} --force {params.options} 2>{log:q}"


def check_sample_order(k, table):
    # A shard's QC rows name its own samples in order (a sample the caller could not read has
    # no row): a shard computed on another version of the list or VCF fails here.
    expected = shard_ids(k)
    at = 0
    with open(table, "rb") as f:
        rows = lines_of(f.read())[1:]
    for number, row in enumerate(rows, start=2):
        found = row.split(b"\t", 1)[0]
        while at < len(expected) and expected[at] != found:
            at += 1
        if at == len(expected):
            raise ValueError(f"{table} line {number}: sample '{os.fsdecode(found)}' is not among "
                             f"the samples of shard {k} of {INPUT}, or out of their order")
        at += 1


def merge_parts(parts, target, header):
    # The parts in shard order; with header, the first part's header line only.
    with open(target, "wb") as out:
        for n, part in enumerate(parts):
            with open(part, "rb") as f:
                if header:
                    first = f.readline()
                    if n == 0:
                        out.write(first)
                out.write(f.read())


def map_of_reference(folder):
    # The reference's marker map (by the manifest's platform) and the contig prefix of its
    # chromosome labels, as the caller's --vcf-out names its contigs.
    keys = {}
    with open(os.path.join(folder, "manifest.tsv"), "rb") as f:
        for line in lines_of(f.read()):
            key, _, value = line.partition(b"\t")
            keys.setdefault(key, value)
    platform = int(keys.get(b"platform", b"0"))
    labels = keys.get(b"chromosomes", b"").split(b",")
    prefix = "chr" if labels[0].startswith(b"chr") else ""
    return os.path.join(folder, f"Illumina.{(550, 610, 660)[platform]}k.pfb"), prefix


rule merge:
    input:
        settings=SETTINGS,
        **{key: expand(os.path.join(SHARD_DIR, "call.{k}." + kind), k=SHARDS)
           for key, kind in OUTPUT_KINDS.items()},
    output:
        **MERGED,
        **MERGED_VCF,
    run:
        for k, table in enumerate(input.qc):
            check_sample_order(k, table)
        merge_parts(input.calls, output.calls, header=True)
        merge_parts(input.qc, output.qc, header=True)
        merge_parts(input.passed, output.passed, header=False)
        merge_parts(input.results, output.results, header=False)
        if VCF_OUT:
            map_path, prefix = map_of_reference(REFERENCE_FOLDER)
            written = subprocess.run([CONVERT, "vcf-out", "-m", map_path, "--chr-prefix", prefix,
                                      "--samples", output.qc, "-o", output.vcf, output.results],
                                     capture_output=True)
            # The map reader's report is noise here; a failure's message is not.
            if written.returncode != 0:
                raise ValueError(f"{CONVERT} vcf-out could not write {output.vcf}: "
                                 f"{written.stderr.decode(errors='replace').strip()}")
