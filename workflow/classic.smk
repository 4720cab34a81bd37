# The classic entry: shards of the sample list, each run by the classic command line into its
# own results file, merged into calls.txt, quality.txt and (with --qc) qc.tsv.

SAMPLES = os.path.abspath(config["samples"])

# The workflow gives each shard its own list, results file and thread count; the same options
# in `options` would override them (the caller takes the last of repeated options).
for token in OPTION_WORDS:
    for owned, key in (("--filelist", "samples"), ("--outfile", "outdir"), ("-sta", "shard_size"),
                       ("-end", "shard_size"), ("--threads", "threads")):
        if token.startswith(owned):
            raise ValueError(f"options must not hold {token}: the workflow sets it (see {key})")


def is_option(word, name):
    # The caller matches --reference by its first letters and --qc and --sex in full.
    return word.startswith(name) if name == "--reference" else word == name


def option_value(name):
    # The value of the last `name` in the options (the caller takes the last), or None.
    value = None
    i = 0
    while i < len(OPTION_WORDS):
        if is_option(OPTION_WORDS[i], name):
            if i + 1 == len(OPTION_WORDS):
                raise ValueError(f"options: {OPTION_WORDS[i]} needs a value")
            value = OPTION_WORDS[i + 1]
            i += 1
        i += 1
    return value


def options_without(names):
    # The options with every `name value` of names left out.
    kept = []
    i = 0
    while i < len(OPTION_WORDS):
        if any(is_option(OPTION_WORDS[i], name) for name in names):
            i += 2
            continue
        kept.append(OPTION_WORDS[i])
        i += 1
    return kept


def in_workdir(path):
    return os.path.join(WORKDIR, path)


# Every shard writing the one --qc table or reading the one --sex file of the options would
# overwrite the others' rows or name samples its list lacks: each shard gets a table and a sex
# file of its own instead, and the merge joins the tables.
QC_GIVEN = option_value("--qc") is not None
SEX_FILE = option_value("--sex")
OTHER_OPTIONS = options_without(("--qc", "--sex"))


PAIRS = read_pairs(SAMPLES)
SHARDS = list(range((len(PAIRS) + SHARD_SIZE - 1) // SHARD_SIZE))


def shard_pairs(k):
    return PAIRS[k * SHARD_SIZE:(k + 1) * SHARD_SIZE]


def shard_sex_rows(path):
    # The lines of the sex file by shard, each line going to the shards that hold its sample
    # (its first word); blank lines go nowhere. A line of a sample that is in no shard would
    # stop every shard, so it stops the workflow here.
    try:
        with open(path, "rb") as f:
            lines = lines_of(f.read())
    except OSError:
        raise ValueError(f"Sex file {path} could not be opened") from None
    shards_of = {}
    for k in SHARDS:
        for _, sample in shard_pairs(k):
            shards_of.setdefault(sample, []).append(k)
    rows = {k: [] for k in SHARDS}
    for number, line in enumerate(lines, 1):
        fields = words(line)
        if not fields:
            continue
        if fields[0] not in shards_of:
            raise ValueError(f"Sex file {path} line {number}: sample {os.fsdecode(fields[0])} is "
                             f"not in the sample list {SAMPLES}")
        for k in shards_of[fields[0]]:
            rows[k].append(line + b"\n")
    return rows


def shard_file(name, k):
    return os.path.join(SHARD_DIR, f"{name}.{k}.txt")


SETTINGS = os.path.join(SHARD_DIR, "settings.txt")

if is_main_process():
    OUTDIR_LOCK = hold_outdir()
    sex_rows = shard_sex_rows(in_workdir(SEX_FILE)) if SEX_FILE is not None else None
    for k in SHARDS:
        write_if_changed(shard_file("samples", k),
                         b"".join(path + b" " + sample + b"\n" for path, sample in shard_pairs(k)))
        if sex_rows is not None:
            write_if_changed(shard_file("sex", k), b"".join(sex_rows[k]))
    write_if_changed(SETTINGS, f"arraycnv: {CALLER}\noptions: {OPTIONS}\n".encode())




def reference_files():
    given = option_value("--reference")
    return reference_folder_files(in_workdir(given if given is not None else "configfile"))


def intensity_files(wildcards):
    # A missing intensity file is left for the caller to report in the shard's log.
    paths = (in_workdir(os.fsdecode(path)) for path, _ in shard_pairs(int(wildcards.k)))
    return [path for path in paths if os.path.isfile(path)]


REFERENCE = reference_files()
SEX_INPUT = {"sex": shard_file("sex", "{k}")} if SEX_FILE is not None else {}
QC_OUTPUT = {"qc": os.path.join(SHARD_DIR, "qc.{k}.tsv")} if QC_GIVEN else {}
MERGED_QC = {"qc": os.path.join(OUTDIR, "qc.tsv")} if QC_GIVEN else {}
# What the workflow writes (its rule all).
TARGETS = [os.path.join(OUTDIR, "calls.txt"), os.path.join(OUTDIR, "quality.txt"),
           *MERGED_QC.values()]


def shard_options(wildcards, input, output):
    # The options with the shard's own --qc table and --sex file in place of theirs, as shell
    # words.
    options = list(OTHER_OPTIONS)
    if QC_GIVEN:
        options += ["--qc", output.qc]
    if SEX_FILE is not None:
        options += ["--sex", input.sex]
    return shlex.join(options)


localrules: all, merge

wildcard_constraints:
    k=r"\d+",


rule shard:
    input:
        samples=shard_file("samples", "{k}"),
        settings=SETTINGS,
        reference=REFERENCE,
        intensity=intensity_files,
        **SEX_INPUT,
    output:
        calls=shard_file("calls", "{k}"),
        quality=shard_file("quality", "{k}"),
        **QC_OUTPUT,
    log:
        shard_file("log", "{k}"),
    params:
        options=shard_options,
    threads: THREADS
    # The caller runs with the configured threads, also where Snakemake would scale the job's
    # threads down (a dry run counts one core), so that what a dry run prints is what runs. The
    # caller's messages end without a line end; the log gets one so it reads as a file.
    shell:
        "rm -f {output.calls:q}; cd {WORKDIR:q}; status=0; "
        "{CALLER} --callcnv --filelist {input.samples:q} --outfile {output.calls:q} "
        "{params.options} --threads {THREADS} >{output.quality:q} 2>{log:q} "
        "|| status=$?; "
        "if [ -s {log:q} ] && [ -n \"$(tail -c 1 {log:q})\" ]; then echo >>{log:q}; fi; "
        "if [ $status -ne 0 ]; then exit $status; fi; "
        "touch {output.calls:q}"


def check_quality_order(parts, expected):
    # The quality lines of the shards, in order, must name the list's samples in order: a
    # shard computed on another version of the list shows up here instead of in the results.
    line = 0
    for part in parts:
        with open(part, "rb") as f:
            lines = lines_of(f.read())
        for text in lines:
            found = text.split(b"\t", 1)[0]
            if line >= len(expected):
                raise ValueError(f"{part}: quality line '{os.fsdecode(text)}' is past the last "
                                 f"of the {len(expected)} samples of {SAMPLES}")
            if found != expected[line]:
                raise ValueError(f"{part}: quality line {line + 1} is of sample "
                                 f"'{os.fsdecode(found)}' where {SAMPLES} has "
                                 f"'{os.fsdecode(expected[line])}'")
            line += 1
    if line < len(expected):
        raise ValueError(f"the shards hold {line} quality lines where {SAMPLES} has "
                         f"{len(expected)} samples; the first missing is "
                         f"'{os.fsdecode(expected[line])}'")


QC_PARTS = ({"qc": expand(os.path.join(SHARD_DIR, "qc.{k}.tsv"), k=SHARDS)} if QC_GIVEN
            else {})


def merge_qc_tables(parts, target):
    # Each shard's table starts with the header line; the merged one keeps the first.
    with open(target, "wb") as out:
        for n, part in enumerate(parts):
            with open(part, "rb") as f:
                header = f.readline()
                if n == 0:
                    out.write(header)
                out.write(f.read())


rule merge:
    input:
        samples=SAMPLES,
        calls=expand(shard_file("calls", "{k}"), k=SHARDS),
        quality=expand(shard_file("quality", "{k}"), k=SHARDS),
        **QC_PARTS,
    output:
        calls=os.path.join(OUTDIR, "calls.txt"),
        quality=os.path.join(OUTDIR, "quality.txt"),
        **MERGED_QC,
    run:
        check_quality_order(input.quality, [sample for _, sample in PAIRS])
        for parts, target in ((input.calls, output.calls), (input.quality, output.quality)):
            with open(target, "wb") as out:
                for part in parts:
                    with open(part, "rb") as f:
                        out.write(f.read())
        if QC_GIVEN:
            merge_qc_tables(input.qc, output.qc)
