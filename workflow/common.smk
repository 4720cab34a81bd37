# Helpers of both entries: the caller's sample-list words, files rewritten only when they
# change, the lock of outdir and the files of a reference folder.

def words(text):
    # The caller's words: tokens separated by ASCII white space.
    return re.findall(rb"[^ \t\n\r\v\f]+", text)


def lines_of(text):
    # The lines of a file's bytes, without their line ends; a last line may lack one.
    lines = text.split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    return lines


def read_pairs(path):
    # The caller's rule: words taken two at a time; a lone last word is no pair.
    with open(path, "rb") as f:
        tokens = words(f.read())
    return [(tokens[i], tokens[i + 1]) for i in range(0, len(tokens) - 1, 2)]


def write_if_changed(path, data):
    # An unchanged file keeps its modification time, so the shards reading it are not rerun.
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    temporary = f"{path}.tmp.{os.getpid()}"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def is_main_process():
    # Snakemake parses this file again in each process it spawns for a job (the merge, every
    # cluster job); those read what the main process wrote and write nothing themselves.
    mode = getattr(workflow, "exec_mode", None)
    if mode is None:
        mode = workflow.mode
    return getattr(mode, "value", mode) == 0


def hold_outdir():
    # The lock lasts as long as this process holds the open file: a killed workflow leaves no
    # lock behind. Its content names the holder for the message of the one refused.
    os.makedirs(SHARD_DIR, exist_ok=True)
    path = os.path.join(SHARD_DIR, "workflow.lock")
    lock = open(path, "a+")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        lock.seek(0)
        holder = lock.read().strip() or "another process"
        raise ValueError(f"outdir {OUTDIR} is in use by the workflow of {holder} (lock {path}); "
                         "wait for it to end, or give another outdir") from None
    except OSError as error:
        raise ValueError(f"outdir {OUTDIR}: the lock {path} cannot be taken ({error.strerror}); "
                         "give an outdir on a file system with file locks") from None
    lock.truncate(0)
    lock.write(f"process {os.getpid()} on {socket.gethostname()}, started in {os.getcwd()}\n")
    lock.flush()
    return lock



def manifest_names(manifest):
    # The names of the manifest's `file` lines, unescaped; lines the caller would refuse are
    # left for it to report.
    escapes = {b"\\": b"\\", b"t": b"\t", b"n": b"\n"}
    names = []
    for line in manifest.split(b"\n"):
        fields = line.split(b"\t")
        if fields[0] == b"file" and len(fields) == 4:
            names.append(re.sub(rb"\\(.)", lambda m: escapes.get(m.group(1), m.group(0)), fields[1]))
    return [os.fsdecode(name) for name in names]



def reference_folder_files(folder):
    # The files of the reference folder the caller reads: those its manifest lists and the
    # manifest itself. A folder without one (made by hand) gives all its files except the
    # caller's own binary images of the reference (and their temporary files), which runs
    # write and rewrite there. A listed file that is missing is left for the caller to report.
    manifest = os.path.join(folder, "manifest.tsv")
    try:
        with open(manifest, "rb") as f:
            names = ["manifest.tsv"] + manifest_names(f.read())
    except OSError:
        if not os.path.isdir(folder):
            return []
        names = [name for name in os.listdir(folder) if not name.startswith("arraycnv-reference-")]
    return sorted(path for path in (os.path.join(folder, name) for name in names)
                  if os.path.isfile(path))


