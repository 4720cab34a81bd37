#include "vcf/vcf_signal_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "text_io/input_error.h"
#include "vcf/format_fields.h"
#include "vcf/hts_handles.h"
#include "vcf/phase_field.h"
#include "vcf/vcf_open.h"

namespace arraycnv {
namespace {

constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// A file of sample IDs, one per line, for htslib's sample selection: its comma-separated
// form would split an ID that holds a comma. Removed on destruction.
class SampleIdFile {
public:
    explicit SampleIdFile(const std::vector<std::string>& ids) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "arraycnv-samples-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            throw InputError("Cannot create a temporary sample list: " +
                             std::string(std::strerror(errno)));
        path_ = pattern;
        std::FILE* file = fdopen(fd, "w");
        bool written = file != nullptr;
        for (std::size_t i = 0; written && i < ids.size(); ++i)
            written = std::fprintf(file, "%s\n", ids[i].c_str()) >= 0;
        if (file == nullptr) close(fd);
        if ((file != nullptr && std::fclose(file) != 0) || !written) {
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
        if (target.probe && std::isnan(b)) b = 0.0f;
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
    long long number = 0;  // records read before the current one
    RecordTarget target;
    std::vector<unsigned char> seen, extraSeen;  // first pass: markers a record stood for

    std::string where() const {
        bcf1_t* r = record.get();
        return std::string(bcf_seqname_safe(vcf.header.get(), r)) + ":" +
               std::to_string(r->pos + 1);
    }
};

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
        if (subset.empty() || subset.count(id) > 0) samples_.push_back(id);
    }
    for (const std::string& id : settings_.sampleSubset)
        if (present.count(id) == 0)
            throw InputError(what + " has no sample '" + id + "' of the sample subset");
    summary_.storeMarkers = store_.markerTotal();
    summary_.extraMarkers = extra_ ? extra_->size() : 0;
}

void VcfSignalReader::matchRecord(Pass& pass) {
    bcf1_t* r = pass.record.get();
    if (!matched_) {
        if (settings_.match == MarkerMatch::kName &&
            (bcf_unpack(r, BCF_UN_STR) != 0 || r->d.id == nullptr))
            throw InputError("VCF file " + path_ + ": record at " + pass.where() + " is malformed");
        pass.target = matcher_.find(pass.vcf.header.get(), r);
        targets_.push_back(pass.target);
        positions_.push_back(r->pos);
        if (pass.target.marker >= 0) pass.seen[static_cast<std::size_t>(pass.target.marker)] = 1;
        if (pass.target.extra >= 0) pass.extraSeen[static_cast<std::size_t>(pass.target.extra)] = 1;
        if (!pass.target.matched()) ++summary_.unmatched;
    } else {
        const auto k = static_cast<std::size_t>(pass.number);
        if (k >= targets_.size() || positions_[k] != r->pos)
            throw InputError("VCF file " + path_ + " changed while it was read: record " +
                             std::to_string(pass.number + 1) + " is now at " + pass.where());
        pass.target = targets_[k];
    }
}

void VcfSignalReader::readBatch(int first, int count, std::vector<VcfSampleSignals>& signals) {
    if (first < 0 || count < 1 || first + count > static_cast<int>(samples_.size()))
        throw std::out_of_range("VcfSignalReader::readBatch: samples out of range");
    const std::string what = "VCF file " + path_;
    Pass pass;
    pass.vcf = OpenVcf(path_, settings_.decompressionThreads);
    pass.record.reset(bcf_init());
    const std::vector<std::string> ids(samples_.begin() + first, samples_.begin() + first + count);
    const SampleIdFile idFile(ids);
    if (bcf_hdr_set_samples(pass.vcf.header.get(), idFile.path().c_str(), 1) != 0 ||
        bcf_hdr_nsamples(pass.vcf.header.get()) != count)
        throw InputError(what + ": its samples " + ids.front() + " to " + ids.back() +
                         " could not be selected");
    const int total = store_.markerTotal();
    const std::size_t extras = extra_ ? static_cast<std::size_t>(extra_->size()) : 0;
    signals.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        VcfSampleSignals& sample = signals[static_cast<std::size_t>(i)];
        sample.id = ids[static_cast<std::size_t>(i)];
        if (sample.lrr.dim() != total) sample.lrr.resize(total);
        if (sample.baf.dim() != total) sample.baf.resize(total);
        sample.lrr.set(kMissingLrr);
        sample.baf.set(kMissingBaf);
        sample.extra.lrr.assign(extras, kNoValue);
        sample.extra.baf.assign(extras, kNoValue);
        if (settings_.readPhase) sample.phase.assign(static_cast<std::size_t>(total), 0);
    }
    if (!matched_) {
        targets_.clear();
        positions_.clear();
        summary_.unmatched = 0;
        pass.seen.assign(static_cast<std::size_t>(total), 0);
        pass.extraSeen.assign(extras, 0);
    }
    FloatField lrr(settings_.lrrTag.c_str(), count), baf(settings_.bafTag.c_str(), count);
    PhaseField gt(count);
    int status;
    while ((status = bcf_read(pass.vcf.file.get(), pass.vcf.header.get(), pass.record.get())) ==
           0) {
        bcf1_t* r = pass.record.get();
        // A contig the header does not declare is added by htslib, which warns.
        if ((r->errcode & ~BCF_ERR_CTG_UNDEF) != 0)
            throw InputError(what + ": record at " + pass.where() + " is malformed");
        matchRecord(pass);
        ++pass.number;
        if (!pass.target.matched()) continue;
        for (FloatField* field : {&lrr, &baf})
            if (!field->read(pass.vcf.header.get(), r))
                throw InputError(what + ": record at " + pass.where() + ": FORMAT/" +
                                 (field == &lrr ? settings_.lrrTag : settings_.bafTag) +
                                 " is unreadable");
        StoreRecord(pass.target, lrr.values(), baf.values(), signals);
        if (settings_.readPhase && pass.target.marker >= 0) {
            gt.read(pass.vcf.header.get(), r, baf.values());
            for (int i = 0; i < count; ++i)
                signals[static_cast<std::size_t>(i)]
                    .phase[static_cast<std::size_t>(pass.target.marker)] = gt.phase()[i];
        }
    }
    if (status < -1)
        throw InputError(what + ": read error after " + std::to_string(pass.number) + " records");
    if (matched_ && static_cast<std::size_t>(pass.number) != targets_.size())
        throw InputError(what + " changed while it was read: " + std::to_string(pass.number) +
                         " records, not " + std::to_string(targets_.size()));
    if (!matched_) finishMatching(pass);
}

void VcfSignalReader::finishMatching(const Pass& pass) {
    matched_ = true;
    summary_.records = pass.number;
    summary_.matched = static_cast<int>(std::count(pass.seen.begin(), pass.seen.end(), 1));
    summary_.extraMatched = static_cast<int>(
        std::count(pass.extraSeen.begin(), pass.extraSeen.end(), 1));
    if (summary_.matched == 0)
        throw InputError(
            "VCF file " + path_ + ": none of its " + std::to_string(pass.number) +
            " records stands for a marker of the reference (matched by " +
            (settings_.match == MarkerMatch::kName ? "name" : "chromosome and position") + ")");
}

int SamplesPerBatch(std::size_t bytes, int markers) {
    const std::size_t perSample = 8 * static_cast<std::size_t>(std::max(markers, 1));
    const std::size_t samples = bytes / perSample;
    return static_cast<int>(std::clamp<std::size_t>(samples, 1, std::numeric_limits<int>::max()));
}

}  // namespace arraycnv
