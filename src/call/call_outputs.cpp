/*
 * Keeps the tables of a call run in a work folder and moves them to their final names at the end.
 * Each sample's rows are written and flushed before a journal line records the byte size every
 * table has reached, so the last whole journal line marks a consistent state. The constructor
 * either starts fresh, cuts the tables back to that state and appends, or, when the journal is
 * marked finished, only completes the renaming. addSample calls must follow input order, because a
 * resumed run knows its position only as a count, and finish comes last.
 */
#include "call/call_outputs.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "formats/qc_table.h"
#include "call/call_rows.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJournalTitle = "arraycnv call journal 1";

std::string WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(path + " could not be read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An empty path, which stands for an output not asked for, counts as absent, and so does a path
// whose lookup fails.
bool Exists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

// The journal line of the part sizes after a sample (kind S) or after the headers (kind H).
std::string JournalLine(char kind, const std::string& id, long long calls, long long qc,
                        long long rows) {
    // The sizes are running totals in bytes, not those of one sample: S, s1, 120, 80, 60 means
    // that calls.tsv is whole up to byte 120 once s1 is in.
    return std::string(1, kind) + "\t" + id + "\t" + std::to_string(calls) + "\t" +
           std::to_string(qc) + "\t" + std::to_string(rows) + "\n";
}

void Rename(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) throw InputError(to + " could not be written: " + error.message());
}

}  // namespace

CallOutputPaths CallOutputPathsOf(const std::string& prefix, const std::string& vcfOut) {
    return {prefix + ".calls.tsv", prefix + ".qc.tsv", prefix + ".pass.txt",
            prefix + ".results.txt", vcfOut, prefix + ".call.tmp"};
}

void RefuseExistingOutputs(const CallOutputPaths& paths, bool force, bool resume) {
    const bool stopped = Exists(paths.workDir);
    for (const std::string& output : {paths.calls, paths.qc, paths.pass, paths.results, paths.vcf}) {
        // With resume and a work folder present, an existing output is accepted: the earlier run
        // may have stopped after naming some of its outputs.
        if (!Exists(output) || force) continue;
        if (resume && !stopped)
            throw InputError("--resume: " + output + " is there and no stopped run (" +
                             paths.workDir + "): the run was whole");
        if (!resume) throw InputError("Output " + output + " exists: give --force to replace it");
    }
    if (stopped && !resume && !force)
        throw InputError(paths.workDir +
                         " holds a stopped run: give --resume to continue it or "
                         "--force to start again");
}

CallOutputs::CallOutputs(CallOutputPaths paths, const std::string& runKey, bool force, bool resume)
    : paths_(std::move(paths)) {
    calls_.path = paths_.workDir + "/calls.tsv";
    qc_.path = paths_.workDir + "/qc.tsv";
    rows_.path = paths_.workDir + "/results.txt";
    journal_.path = paths_.workDir + "/journal";
    // Must come before anything is removed or created, so that a refused run leaves the earlier
    // files as they were.
    RefuseExistingOutputs(paths_, force, resume);
    if (resume && Exists(paths_.workDir)) {
        resumeFrom(runKey);
        // The parts were not reopened in this case; only the renames are left.
        if (whole_) nameOutputs();
        return;
    }
    std::error_code error;
    fs::remove_all(paths_.workDir, error);
    startFresh(runKey);
}

CallOutputs::~CallOutputs() {
    // finish sets these pointers to null, so a finished run closes nothing twice. After an early
    // stop the work folder is left in place for a resume.
    for (Part* part : {&calls_, &qc_, &rows_, &journal_})
        if (part->file != nullptr) std::fclose(part->file);
}

void CallOutputs::openParts(bool append) {
    for (Part* part : {&calls_, &qc_, &rows_, &journal_}) {
        part->file = std::fopen(part->path.c_str(), append ? "ab" : "wb");
        if (part->file == nullptr)
            throw InputError(part->path + " could not be opened: " + std::strerror(errno));
    }
}

void CallOutputs::write(Part& part, const std::string& text) {
    if (text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), part.file) != text.size() ||
        std::fflush(part.file) != 0)
        throw InputError(part.path + " could not be written: " + std::strerror(errno));
    // Counted only after the flush succeeds, so a size put in the journal never includes text
    // still in this process's buffer.
    part.size += static_cast<long long>(text.size());
}

void CallOutputs::startFresh(const std::string& runKey) {
    std::error_code error;
    fs::create_directories(paths_.workDir, error);
    if (error)
        throw InputError("Work folder " + paths_.workDir +
                         " could not be made: " + error.message());
    openParts(false);
    write(journal_, std::string(kJournalTitle) + "\t" + runKey + "\n");
    write(calls_, CallsHeader());
    write(qc_, QcHeader());
    // Records the sizes with headers only, so that a run stopped during its first sample can be
    // cut back to bare headers. The results file has no header and starts at 0.
    write(journal_, JournalLine('H', "", calls_.size, qc_.size, rows_.size));
}

void CallOutputs::resumeFrom(const std::string& runKey) {
    const std::string journal = WholeFile(journal_.path);
    const std::string title = std::string(kJournalTitle) + "\t" + runKey + "\n";
    // A run stopped before its journal's first line was whole had done nothing.
    if (journal.size() < title.size() && title.compare(0, journal.size(), journal) == 0) {
        std::error_code error;
        fs::remove_all(paths_.workDir, error);
        return startFresh(runKey);
    }
    if (journal.compare(0, title.size(), title) != 0)
        throw InputError("--resume: the stopped run in " + paths_.workDir +
                         " was started with another reference, input or settings");
    // Only whole lines count: a line cut by the stop is dropped with what it described.
    std::size_t whole = title.size();
    bool headers = false;
    for (std::size_t at = whole, end; (end = journal.find('\n', at)) != std::string::npos;
         at = end + 1) {
        std::istringstream line(journal.substr(at, end - at));
        std::string kind, id, calls, qc, rows;
        std::getline(line, kind, '\t');
        std::getline(line, id, '\t');
        // Each line overwrites the sizes of the one before, so the last whole line decides. The id
        // is read above only to bring the stream to the numbers.
        line >> calls_.size >> qc_.size >> rows_.size;
        if (!line || (kind != "H" && kind != "S" && kind != "F"))
            throw InputError(journal_.path + ": line not written by arraycnv call");
        headers = true;
        whole_ = kind == "F";
        if (kind == "S") ++done_;
        whole = end + 1;
    }
    // Without a single whole size line the headers themselves may be cut short, so there is
    // nothing to continue from.
    if (!headers) {
        std::error_code error;
        fs::remove_all(paths_.workDir, error);
        return startFresh(runKey);
    }
    // The tables may already have been renamed out of the work folder, so they must not be resized
    // or reopened.
    if (whole_) return;
    // Drops rows written after the last journal line: if it says 120 and the file holds 150 bytes,
    // the last 30 belong to an unfinished sample, which will be called again.
    fs::resize_file(calls_.path, static_cast<std::uintmax_t>(calls_.size));
    fs::resize_file(qc_.path, static_cast<std::uintmax_t>(qc_.size));
    fs::resize_file(rows_.path, static_cast<std::uintmax_t>(rows_.size));
    // Removes a partial last line, which the next appended line would otherwise run into.
    fs::resize_file(journal_.path, whole);
    journal_.size = static_cast<long long>(whole);
    openParts(true);
}

void CallOutputs::addSample(const std::string& id, const std::string& callsRows,
                            const std::string& qcRow, const std::string& resultLines) {
    write(calls_, callsRows);
    write(qc_, qcRow);
    write(rows_, resultLines);
    // Must stay last: written earlier, it would vouch for rows that a stop could still keep out of
    // the tables.
    write(journal_, JournalLine('S', id, calls_.size, qc_.size, rows_.size));
    ++done_;
}

// Reads the file back from disk while it is still open for writing, which works because write
// flushes every append.
std::string CallOutputs::resultLines() const { return WholeFile(rows_.path); }

std::string CallOutputs::vcfWritePath() const {
    if (paths_.vcf.empty()) return "";
    const fs::path target(paths_.vcf);
    // Beside the target, for the rename; its suffix chooses the format as the target's does.
    return (target.parent_path() / (".call-tmp." + target.filename().string())).string();
}

void CallOutputs::finish() {
    std::string pass;
    const std::string qc = WholeFile(qc_.path);
    std::size_t at = qc.find('\n') + 1;  // after the header
    for (std::size_t end; (end = qc.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string_view row(qc.data() + at, end - at);
        if (QcVerdictOf(row) == "pass") pass += std::string(row.substr(0, row.find('\t'))) + "\n";
    }
    // Written before the journal's F line, so a journal marked whole implies that the pass list is
    // there to be renamed.
    const std::string passPart = paths_.workDir + "/pass.txt";
    std::ofstream out(passPart, std::ios::binary | std::ios::trunc);
    out << pass;
    // Closing flushes the stream, so a late write error shows in the test below.
    out.close();
    if (!out) throw InputError(passPart + " could not be written: " + std::strerror(errno));
    // From here on every sample is in the work folder: a run stopped while the outputs are
    // named is resumed by naming the rest.
    write(journal_, JournalLine('F', "", calls_.size, qc_.size, rows_.size));
    for (Part* part : {&calls_, &qc_, &rows_, &journal_}) {
        std::fclose(part->file);
        part->file = nullptr;
    }
    nameOutputs();
}

void CallOutputs::nameOutputs() {
    const auto name = [](const std::string& from, const std::string& to) {
        // A part that is gone was renamed before an earlier stop, so skipping it lets this step be
        // repeated.
        if (Exists(from)) Rename(from, to);
    };
    if (!paths_.vcf.empty()) {
        name(vcfWritePath(), paths_.vcf);
        for (const char* index : {".csi", ".tbi"}) name(vcfWritePath() + index, paths_.vcf + index);
    }
    name(qc_.path, paths_.qc);
    name(paths_.workDir + "/pass.txt", paths_.pass);
    name(rows_.path, paths_.results);
    // The calls table is named last; a failed rename before it throws, leaving the work folder for
    // another resume.
    name(calls_.path, paths_.calls);
    std::error_code error;
    fs::remove_all(paths_.workDir, error);
}

}  // namespace arraycnv
