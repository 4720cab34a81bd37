#include "vcf/vcf_site_map.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/marker_map.h"
#include "text_io/input_error.h"
#include "tool/progress_bar.h"
#include "vcf/format_fields.h"
#include "vcf/hts_handles.h"
#include "vcf/store_marker_match.h"
#include "vcf/vcf_open.h"

namespace arraycnv {
namespace {

constexpr int kRecordsPerProgressUpdate = 1024;

// The mean of the finite values, in sample order; false when there is none.
bool MeanOfFinite(const float* values, int count, double& mean) {
    double sum = 0.0;
    int finite = 0;
    for (int i = 0; i < count; ++i)
        if (std::isfinite(values[i])) {
            sum += values[i];
            ++finite;
        }
    if (finite > 0) mean = sum / finite;
    return finite > 0;
}

bool AnyCalled(const int* ploidy, int count) {
    for (int i = 0; i < count; ++i)
        if (ploidy[i] > 0) return true;
    return false;
}

// The map text file, closed by hand so that a failed write is seen.
class MapText {
public:
    explicit MapText(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "w")) {
        if (file_ == nullptr) fail();
        std::fputs("Name\tChr\tPosition\tPFB\n", file_);
    }
    ~MapText() {
        if (file_ != nullptr) std::fclose(file_);
    }
    MapText(const MapText&) = delete;
    MapText& operator=(const MapText&) = delete;

    void write(const std::string& name, const char* chromosome, long long position, double pfb) {
        char number[32];
        const auto end = std::to_chars(number, number + sizeof number, pfb).ptr;
        std::fprintf(file_, "%s\t%s\t%lld\t%.*s\n", name.c_str(), chromosome, position,
                     static_cast<int>(end - number), number);
    }

    void close() {
        const bool failed = std::ferror(file_) != 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (failed || !closed) fail();
    }

private:
    [[noreturn]] void fail() const {
        throw InputError("Marker map file " + path_ +
                         " could not be written: " + std::strerror(errno));
    }

    std::string path_;
    std::FILE* file_;
};

// A name the map text can hold: no white space, not longer than a marker name may be.
std::string NameFault(const std::string& name) {
    if (name.size() > kLongestMarkerName)
        return "an ID of " + std::to_string(name.size()) + " characters, longer than the " +
               std::to_string(kLongestMarkerName) + " a marker name may have";
    if (name.find_first_of(" \t\r\n") != std::string::npos) return "an ID with white space";
    return "";
}

// Checks that header names a sample and declares FORMAT/GT or a Float FORMAT/<bafTag>, a
// source of frequencies (what names the file in messages), and returns the number of its
// samples. Throws InputError when it does not.
int CheckSiteHeader(const bcf_hdr_t* header, const std::string& what, const std::string& bafTag) {
    const int samples = bcf_hdr_nsamples(header);
    if (samples == 0) throw InputError(what + " has no sample columns");
    if (!HasFormatTag(header, "GT", BCF_HT_STR) &&
        !HasFormatTag(header, bafTag.c_str(), BCF_HT_REAL))
        throw InputError(what + " declares neither FORMAT/GT nor a FORMAT/" + bafTag +
                         " field of type Float: no population frequency can be had from it");
    return samples;
}

// The FORMAT fields a record's frequency is taken from, for samples samples.
struct SiteFields {
    SiteFields(const std::string& bafTag, int sampleCount)
        : tag(bafTag),
          samples(sampleCount),
          baf(bafTag.c_str(), sampleCount),
          genotypes(sampleCount) {}

    const std::string& tag;
    int samples;
    FloatField baf;
    GenotypeField genotypes;
};

// The population frequency of the marker name from the record's fields read into fields, and
// its source counted in summary: 2 for a copy-number probe, else from the called genotypes,
// else the mean of the finite BAF values, else unknown.
double SitePfb(const std::string& name, const SiteFields& fields, VcfSiteMapSummary& summary) {
    double pfb = kCopyNumberProbePfb;
    if (IsCopyNumberProbe(name)) {
        ++summary.probes;
    } else if (AnyCalled(fields.genotypes.ploidy(), fields.samples)) {
        pfb = CohortBAlleleFrequency(fields.genotypes.alt(), fields.genotypes.ploidy(),
                                     fields.baf.values(), fields.samples);
        ++summary.fromGenotypes;
    } else if (MeanOfFinite(fields.baf.values(), fields.samples, pfb)) {
        ++summary.fromBaf;
    } else {
        pfb = kUnknownPfb;
        ++summary.unknown;
    }
    return pfb;
}

// Reads record r of the file what and writes its line of the map, counting its name and the
// source of its frequency in summary. Throws InputError at a malformed record, a name the map
// cannot hold, or an unreadable BAF.
void WriteSite(const bcf_hdr_t* header, bcf1_t* r, const std::string& what, SiteFields& fields,
               MapText& map, VcfSiteMapSummary& summary) {
    const char* chromosome = bcf_seqname_safe(header, r);
    const long long position = static_cast<long long>(r->pos) + 1;
    const auto fault = [&](const std::string& text) {
        return InputError(what + ": record at " + chromosome + ":" + std::to_string(position) +
                          " " + text);
    };
    // A contig the header does not declare is added by htslib, which warns.
    if ((r->errcode & ~BCF_ERR_CTG_UNDEF) != 0 || bcf_unpack(r, BCF_UN_STR) != 0 ||
        r->d.id == nullptr)
        throw fault("is malformed");
    const std::string name = RecordMarkerName(header, r);
    if (const std::string bad = NameFault(name); !bad.empty()) throw fault("has " + bad);
    summary.unnamed += std::strcmp(r->d.id, ".") == 0;
    if (!fields.baf.read(header, r)) throw fault("has an unreadable FORMAT/" + fields.tag);
    fields.genotypes.read(header, r);
    map.write(name, chromosome, position, SitePfb(name, fields, summary));
}

}  // namespace

VcfSiteMapSummary WriteVcfSiteMap(const std::string& vcfPath, const std::string& mapPath,
                                  const std::string& bafTag, bool progress) {
    const std::string what = "VCF file " + vcfPath;
    const OpenedVcf vcf = OpenVcf(vcfPath);
    VcfSiteMapSummary summary;
    summary.samples = CheckSiteHeader(vcf.header.get(), what, bafTag);
    SiteFields fields(bafTag, summary.samples);
    MapText map(mapPath);
    VcfRecordPtr record(bcf_init());
    ProgressBar bar("sites of " + vcfPath, FileSize(vcfPath), progress, ProgressUnit::kBytes);
    int status;
    while ((status = bcf_read(vcf.file.get(), vcf.header.get(), record.get())) == 0) {
        WriteSite(vcf.header.get(), record.get(), what, fields, map, summary);
        if (++summary.records % kRecordsPerProgressUpdate == 0)
            bar.update(BytesRead(vcf.file.get()));
    }
    if (status < -1)
        throw InputError(what + ": read error after " + std::to_string(summary.records) +
                         " records");
    bar.finish(BytesRead(vcf.file.get()));
    map.close();
    return summary;
}

}  // namespace arraycnv
