/*
 * Reads two signal values, and on request the phase, for batches of samples from a cohort VCF or
 * BCF, going through the file again for each batch. The first pass matches every record to a
 * marker and keeps the targets and positions; later passes look these up by record number and
 * check that the file has not changed. For a bgzipped BCF the first pass also notes chunk offsets,
 * so later passes can run on several threads. The matching state belongs to the reader and is only
 * read once the first pass has finished, while each thread has its own Pass.
 */
#include "vcf/vcf_signal_reader.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

#include "text_io/input_error.h"
#include "vcf/format_fields.h"
#include "vcf/hts_handles.h"
#include "vcf/phase_field.h"
#include "vcf/vcf_open.h"

namespace arraycnv {
namespace {

constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();
constexpr long long kEveryRecord = std::numeric_limits<long long>::max();

// Only this form gives both virtual offsets to seek to and binary records that can be read from
// there without the text before them.
bool IsBgzippedBcf(htsFile* file) {
    const htsFormat* format = hts_get_format(file);
    return format->format == bcf && format->compression == bgzf;
}

// A file of sample IDs, one per line, for htslib's sample selection: its comma-separated
// form would split an ID that holds a comma. Removed on destruction.
class SampleIdFile {
public:
    explicit SampleIdFile(const std::vector<std::string>& ids) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "arraycnv-samples-XXXXXX").string();
        // mkstemp creates the file and writes its real name over the X's, so the path is taken
        // from pattern afterwards.
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            throw InputError("Cannot create a temporary sample list: " +
                             std::string(std::strerror(errno)));
        path_ = pattern;
        std::FILE* file = fdopen(fd, "w");
        bool written = file != nullptr;
        for (std::size_t i = 0; written && i < ids.size(); ++i)
            written = std::fprintf(file, "%s\n", ids[i].c_str()) >= 0;
        // Without a stream, fclose cannot close the descriptor, so it is closed directly.
        if (file == nullptr) close(fd);
        // fclose stands first so that it runs even after a failed write; buffered text may also
        // fail only here.
        if ((file != nullptr && std::fclose(file) != 0) || !written) {
            // A constructor that throws gets no destructor call, so the file is removed by hand.
            std::remove(path_.c_str());
            throw InputError("Cannot write the temporary sample list " + path_);
        }
    }
    ~SampleIdFile() { std::remove(path_.c_str()); }
    SampleIdFile(const SampleIdFile&) = delete;
    SampleIdFile& operator=(const SampleIdFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Stores one record's values of every sample of a batch at target.
void StoreRecord(const RecordTarget& target, const float* lrr, const float* baf,
                 std::vector<VcfSampleSignals>& signals) {
    const int n = static_cast<int>(signals.size());
    for (int i = 0; i < n; ++i) {
        float l = lrr[i];
        float b = baf[i];
        // A probe has no BAF to give; 0 stands in so that its LRR passes the test below.
        if (target.probe && std::isnan(b)) b = 0.0f;
        // The pair is kept or dropped together: LRR 0.2 with a NaN BAF at an ordinary marker
        // stores both as missing.
        const bool values = std::isfinite(b) && std::isfinite(l);
        VcfSampleSignals& sample = signals[static_cast<std::size_t>(i)];
        if (target.marker >= 0) {
            sample.lrr[target.marker] = values ? l : kMissingLrr;
            sample.baf[target.marker] = values ? b : kMissingBaf;
        }
        if (target.extra >= 0) {
            sample.extra.lrr[static_cast<std::size_t>(target.extra)] = values ? l : kNoValue;
            sample.extra.baf[static_cast<std::size_t>(target.extra)] = values ? b : kNoValue;
        }
    }
}

}  // namespace

// One pass's state: the open file, the current record and where the record stands.
struct VcfSignalReader::Pass {
    OpenedVcf vcf;
    VcfRecordPtr record;
    long long number = 0;      // records read before the current one
    std::vector<int> columns;  // per sample of the batch, its column in the records read
    RecordTarget target;
    std::vector<unsigned char> seen, extraSeen;  // first pass: markers a record stood for

    std::string where() const {
        bcf1_t* r = record.get();
        return std::string(bcf_seqname_safe(vcf.header.get(), r)) + ":" +
               std::to_string(r->pos + 1);
    }
};

// Checks the tags and samples from the header alone; no record is read until readBatch. The
// samples keep the order of the file's columns, not that of the subset, and openPass relies on
// this.
VcfSignalReader::VcfSignalReader(const std::string& path, const Intensity& store,
                                 const VcfReadSettings& settings, const SexChromosomeMarkers* extra)
    : path_(path),
      store_(store),
      settings_(settings),
      extra_(extra),
      matcher_(store, settings.match, extra) {
    const std::string what = "VCF file " + path;
    const OpenedVcf vcf = OpenVcf(path, 0);
    for (const std::string* tag : {&settings_.lrrTag, &settings_.bafTag})
        if (!HasFormatTag(vcf.header.get(), tag->c_str(), BCF_HT_REAL))
            throw InputError(what + " declares no FORMAT/" + *tag + " field of type Float");
    const int count = bcf_hdr_nsamples(vcf.header.get());
    if (count == 0) throw InputError(what + " has no sample columns");
    const std::unordered_set<std::string> subset(settings_.sampleSubset.begin(),
                                                 settings_.sampleSubset.end());
    std::unordered_set<std::string> present;
    for (int i = 0; i < count; ++i) {
        const std::string id = vcf.header->samples[i];
        present.insert(id);
        if (subset.empty() || subset.count(id) > 0) {
            samples_.push_back(id);
            columns_.push_back(i);
        }
    }
    // A requested ID that the file lacks is an error, so a misspelt name cannot quietly shrink the
    // result.
    for (const std::string& id : settings_.sampleSubset)
        if (present.count(id) == 0)
            throw InputError(what + " has no sample '" + id + "' of the sample subset");
    summary_.storeMarkers = store_.markerTotal();
    summary_.extraMarkers = extra_ ? extra_->size() : 0;
}

// Sets pass.target for the current record. It must run before pass.number is raised, as that
// number is the record's index in targets_ and positions_.
void VcfSignalReader::matchRecord(Pass& pass) {
    bcf1_t* r = pass.record.get();
    if (!matched_) {
        // Matching by name reads the ID, which is not there until the record is unpacked; matching
        // by position needs no unpacking.
        if (settings_.match == MarkerMatch::kName &&
            (bcf_unpack(r, BCF_UN_STR) != 0 || r->d.id == nullptr))
            throw InputError("VCF file " + path_ + ": record at " + pass.where() + " is malformed");
        pass.target = matcher_.find(pass.vcf.header.get(), r);
        // Unmatched records are stored too: one entry per record keeps the index equal to the
        // record number.
        targets_.push_back(pass.target);
        positions_.push_back(r->pos);
        if (pass.target.marker >= 0) pass.seen[static_cast<std::size_t>(pass.target.marker)] = 1;
        if (pass.target.extra >= 0) pass.extraSeen[static_cast<std::size_t>(pass.target.extra)] = 1;
        if (!pass.target.matched()) ++summary_.unmatched;
    } else {
        const auto k = static_cast<std::size_t>(pass.number);
        // A record beyond the first pass's count, or at another position, would put values at the
        // wrong marker.
        if (k >= targets_.size() || positions_[k] != r->pos)
            throw InputError("VCF file " + path_ + " changed while it was read: record " +
                             std::to_string(pass.number + 1) + " is now at " + pass.where());
        pass.target = targets_[k];
    }
}

// Opens the file for a pass over samples()[first, first + count) (decompressing on threads
// extra threads), and sets pass.columns to the batch's samples as the records will hold them.
// A BCF record's values of the batch are taken from its unpacked record, which costs only the
// batch's share; a text VCF is parsed with htslib's sample selection, so that the other
// samples' values are not converted.
void VcfSignalReader::openPass(Pass& pass, int first, int count, int threads) const {
    pass.vcf = OpenVcf(path_, threads);
    pass.record.reset(bcf_init());
    pass.columns.resize(static_cast<std::size_t>(count));
    if (hts_get_format(pass.vcf.file.get())->format == bcf) {
        for (int i = 0; i < count; ++i)
            pass.columns[static_cast<std::size_t>(i)] =
                columns_[static_cast<std::size_t>(first + i)];
        return;
    }
    // The selection keeps the file's column order, which samples_ has as well, so sample i of the
    // batch is column i.
    for (int i = 0; i < count; ++i) pass.columns[static_cast<std::size_t>(i)] = i;
    const std::vector<std::string> ids(samples_.begin() + first, samples_.begin() + first + count);
    // Must live until the selection below has read it; the file is deleted when this function
    // ends.
    const SampleIdFile idFile(ids);
    if (bcf_hdr_set_samples(pass.vcf.header.get(), idFile.path().c_str(), 1) != 0 ||
        bcf_hdr_nsamples(pass.vcf.header.get()) != count)
        throw InputError("VCF file " + path_ + ": its samples " + ids.front() + " to " +
                         ids.back() + " could not be selected");
}

// Sizes signals for samples()[first, first + count), every value missing.
void VcfSignalReader::clearSignals(int first, int count,
                                   std::vector<VcfSampleSignals>& signals) const {
    const int total = store_.markerTotal();
    const std::size_t extras = extra_ ? static_cast<std::size_t>(extra_->size()) : 0;
    signals.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        VcfSampleSignals& sample = signals[static_cast<std::size_t>(i)];
        sample.id = samples_[static_cast<std::size_t>(first + i)];
        // Arrays of the right size are kept, so a caller that passes the same vector again saves
        // the allocation.
        if (sample.lrr.dim() != total) sample.lrr.resize(total);
        if (sample.baf.dim() != total) sample.baf.resize(total);
        sample.lrr.set(kMissingLrr);
        sample.baf.set(kMissingBaf);
        sample.extra.lrr.assign(extras, kNoValue);
        sample.extra.baf.assign(extras, kNoValue);
        if (settings_.readPhase) sample.phase.assign(static_cast<std::size_t>(total), 0);
    }
}

// Fills signals for samples first to first + count - 1. The first call has to read the whole file
// in order, because it builds the matching; later calls may go by chunks. If a call throws,
// signals may be partly filled.
void VcfSignalReader::readBatch(int first, int count, std::vector<VcfSampleSignals>& signals) {
    if (first < 0 || count < 1 || first + count > static_cast<int>(samples_.size()))
        throw std::out_of_range("VcfSignalReader::readBatch: samples out of range");
    clearSignals(first, count, signals);
    if (matched_ && !offsets_.empty() && settings_.passThreads > 1)
        return readInChunks(first, count, signals);
    Pass pass;
    openPass(pass, first, count, settings_.decompressionThreads);
    // A first pass that broke off leaves matched_ false and its lists half filled, so the next try
    // starts from empty ones.
    if (!matched_) {
        targets_.clear();
        positions_.clear();
        offsets_.clear();
        summary_.unmatched = 0;
        pass.seen.assign(static_cast<std::size_t>(store_.markerTotal()), 0);
        pass.extraSeen.assign(extra_ ? static_cast<std::size_t>(extra_->size()) : 0, 0);
    }
    const int status = readRecords(pass, kEveryRecord, signals);
    // -1 is the normal end of the file; anything lower is a read error.
    if (status < -1) throw readError(pass.number);
    // Extra records are caught in matchRecord, so this finds a file that has become shorter.
    if (matched_ && static_cast<std::size_t>(pass.number) != targets_.size())
        throw changedLength(pass.number);
    if (!matched_) finishMatching(pass);
}

// Reads on from pass.number until it reaches end, then returns 0, or returns bcf_read's status
// when that is not 0. Both the whole-file pass and the chunks go through here, so the caller must
// have placed the file at record pass.number.
int VcfSignalReader::readRecords(Pass& pass, long long end,
                                 std::vector<VcfSampleSignals>& signals) {
    const std::string what = "VCF file " + path_;
    const int count = static_cast<int>(pass.columns.size());
    FloatField lrr(settings_.lrrTag.c_str(), count), baf(settings_.bafTag.c_str(), count);
    PhaseField gt(count);
    // The first pass of a bgzipped BCF notes where its chunks begin, for the later passes.
    const bool noteChunks = !matched_ && IsBgzippedBcf(pass.vcf.file.get());
    const long long chunk = std::max(settings_.recordsPerChunk, 1);
    while (pass.number < end) {
        // Taken before the read, so it points at the chunk's first record: with 1000 per chunk, at
        // records 0, 1000, 2000. A file of exactly 2000 records gets a third, empty chunk, which
        // ends at once.
        if (noteChunks && pass.number % chunk == 0)
            offsets_.push_back(bgzf_tell(pass.vcf.file->fp.bgzf));
        const int status = bcf_read(pass.vcf.file.get(), pass.vcf.header.get(), pass.record.get());
        if (status != 0) return status;
        bcf1_t* r = pass.record.get();
        // A contig the header does not declare is added by htslib, which warns.
        if ((r->errcode & ~BCF_ERR_CTG_UNDEF) != 0)
            throw InputError(what + ": record at " + pass.where() + " is malformed");
        matchRecord(pass);
        // Raised before unmatched records are skipped, since they count in the numbering too.
        ++pass.number;
        // Skipping here saves decoding FORMAT fields that have nowhere to go.
        if (!pass.target.matched()) continue;
        for (FloatField* field : {&lrr, &baf})
            if (!field->readColumns(pass.vcf.header.get(), r, pass.columns.data()))
                throw InputError(what + ": record at " + pass.where() + ": FORMAT/" +
                                 (field == &lrr ? settings_.lrrTag : settings_.bafTag) +
                                 " is unreadable");
        StoreRecord(pass.target, lrr.values(), baf.values(), signals);
        // Phase is kept for store markers only. It needs the BAF just read for this record, to
        // tell which allele BAF follows.
        if (settings_.readPhase && pass.target.marker >= 0) {
            gt.read(pass.vcf.header.get(), r, pass.columns.data(), baf.values());
            for (int i = 0; i < count; ++i)
                signals[static_cast<std::size_t>(i)]
                    .phase[static_cast<std::size_t>(pass.target.marker)] = gt.phase()[i];
        }
    }
    return 0;
}

// Reads a batch with several threads that write to the same signals without a lock. This holds
// because finishMatching leaves at most one record per marker, so no two threads write the same
// element. It needs a finished first pass and its offsets.
void VcfSignalReader::readInChunks(int first, int count, std::vector<VcfSampleSignals>& signals) {
    const std::size_t chunks = offsets_.size();
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    // An exception that left a thread's function would end the process, so each is kept under its
    // chunk's number.
    std::vector<std::exception_ptr> failures(chunks);
    // Each thread takes the next chunk until none is left; after a failure no later chunk is
    // begun, so that the failure reported is the one a reading in file order meets first.
    const auto work = [&] {
        std::size_t at = next++;
        if (at >= chunks) return;
        try {
            // Opened once per thread and used for all its chunks, as each opening reads the header
            // again.
            Pass pass;
            openPass(pass, first, count, 0);
            for (; at < chunks && !failed; at = next++) readChunk(pass, at, signals);
        } catch (...) {
            failures[std::min(at, chunks - 1)] = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> threads;
    try {
        while (threads.size() < std::min<std::size_t>(settings_.passThreads, chunks))
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        if (threads.empty()) work();
    }
    // All threads must have ended before failures is read and the locals they refer to go away.
    for (std::thread& thread : threads) thread.join();
    // The lowest chunk with a failure is reported, whichever thread met its own first.
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

void VcfSignalReader::readChunk(Pass& pass, std::size_t chunk,
                                std::vector<VcfSampleSignals>& signals) {
    const long long size = std::max(settings_.recordsPerChunk, 1);
    // Restores the record number the first pass had at this offset: chunk 2 of 1000 records each
    // starts at 2000.
    pass.number = static_cast<long long>(chunk) * size;
    if (bgzf_seek(pass.vcf.file->fp.bgzf, offsets_[chunk], SEEK_SET) < 0)
        throw readError(pass.number);
    // The last chunk has no upper end, so records added to the file since the first pass are met
    // and refused.
    const long long end = chunk + 1 < offsets_.size() ? pass.number + size : kEveryRecord;
    const int status = readRecords(pass, end, signals);
    if (status < -1) throw readError(pass.number);
    // The end of the file is right only after the last known record; an earlier chunk that meets
    // it has found a shortened file.
    if (status == -1 && static_cast<std::size_t>(pass.number) != targets_.size())
        throw changedLength(pass.number);
}

InputError VcfSignalReader::readError(long long records) const {
    return InputError("VCF file " + path_ + ": read error after " + std::to_string(records) +
                      " records");
}

InputError VcfSignalReader::changedLength(long long records) const {
    return InputError("VCF file " + path_ + " changed while it was read: " +
                      std::to_string(records) + " records, not " + std::to_string(targets_.size()));
}

void VcfSignalReader::finishMatching(const Pass& pass) {
    matched_ = true;
    summary_.records = pass.number;
    // Counts markers, not records: two records for one marker add 1.
    summary_.matched = static_cast<int>(std::count(pass.seen.begin(), pass.seen.end(), 1));
    summary_.extraMatched = static_cast<int>(
        std::count(pass.extraSeen.begin(), pass.extraSeen.end(), 1));
    if (summary_.matched == 0)
        throw InputError(
            "VCF file " + path_ + ": none of its " + std::to_string(pass.number) +
            " records stands for a marker of the reference (matched by " +
            (settings_.match == MarkerMatch::kName ? "name" : "chromosome and position") + ")");
    // Where several records stand for one marker the last one's values are kept: the later
    // passes read only that one, so that records read side by side never meet at a marker.
    std::vector<unsigned char> later(pass.seen.size(), 0), laterExtra(pass.extraSeen.size(), 0);
    // Walks backwards, so the first one met is the last in the file: if records 4 and 9 both stand
    // for marker 7, record 9 keeps it and record 4 gets -1. exchange marks the marker and tells
    // whether it was marked before.
    for (auto target = targets_.rbegin(); target != targets_.rend(); ++target) {
        if (target->marker >= 0 && std::exchange(later[target->marker], 1) != 0)
            target->marker = -1;
        if (target->extra >= 0 && std::exchange(laterExtra[target->extra], 1) != 0)
            target->extra = -1;
    }
}

// How many samples fit in the given memory at 8 bytes per marker: 800,000,000 bytes and 500,000
// markers give 4,000,000 bytes a sample, so 200 samples. The answer is at least 1, even when one
// sample needs more than bytes, so a caller can always go on; markers below 1 count as 1 to avoid
// dividing by zero.
int SamplesPerBatch(std::size_t bytes, int markers) {
    const std::size_t perSample = 8 * static_cast<std::size_t>(std::max(markers, 1));
    const std::size_t samples = bytes / perSample;
    return static_cast<int>(std::clamp<std::size_t>(samples, 1, std::numeric_limits<int>::max()));
}

}  // namespace arraycnv
