#include "convert/vcf_input.h"

#include <htslib/bgzf.h>
#include <htslib/hfile.h>
#include <htslib/vcf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "convert/number_format.h"
#include "model/marker_map.h"
#include "tool/progress_bar.h"
#include "vcf/format_fields.h"
#include "vcf/hts_handles.h"
#include "vcf/vcf_open.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

constexpr int kRecordsPerProgressUpdate = 1024;

// The marker map of a split, written under a temporary name that finish() of the sample files
// turns into its name (see StagedFile).
class MapWriter {
public:
    explicit MapWriter(const std::string& path)
        : path_(path), staged_(path), file_(std::fopen(staged_.writePath().c_str(), "w")) {
        if (file_ == nullptr) fail();
        std::fputs("Name\tChr\tPosition\tPFB\n", file_);
    }
    ~MapWriter() {
        if (file_ != nullptr) std::fclose(file_);
    }
    MapWriter(const MapWriter&) = delete;
    MapWriter& operator=(const MapWriter&) = delete;

    void write(const std::string& name, const char* chromosome, long long position, double pfb) {
        const std::string frequency = FrequencyText(pfb);
        std::fprintf(file_, "%s\t%s\t%lld\t%s\n", name.c_str(), chromosome, position,
                     frequency.c_str());
    }

    // Closes the file, written whole; its name comes with the sample files'.
    StagedFile& close() {
        const bool failed = std::ferror(file_) != 0;
        const int writeError = errno;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (failed) errno = writeError;
        if (failed || !closed) fail();
        return staged_;
    }

private:
    [[noreturn]] void fail() const {
        throw SplitWriteError("Cannot write marker map " + path_ + ": " + std::strerror(errno));
    }

    std::string path_;
    StagedFile staged_;
    std::FILE* file_;
};

// Checks that header declares a Float FORMAT/BAF and FORMAT/LRR and names a sample (what
// names the file in messages) and returns the number of its samples. Throws InputError when
// it does not.
int CheckSplitHeader(const bcf_hdr_t* header, const std::string& what) {
    for (const char* tag : {"BAF", "LRR"})
        if (!HasFormatTag(header, tag, BCF_HT_REAL))
            throw InputError(what + " declares no FORMAT/" + tag + " field of type Float");
    const int sampleCount = bcf_hdr_nsamples(header);
    if (sampleCount == 0) throw InputError(what + " has no sample columns");
    return sampleCount;
}

// Adds the header's sample columns to samples, in order. Throws InputError (prefixed with
// what) at an ID that SampleFiles refuses.
void AddSampleColumns(SampleFiles& samples, const bcf_hdr_t* header, const std::string& what) {
    const int sampleCount = bcf_hdr_nsamples(header);
    for (int i = 0; i < sampleCount; ++i) {
        try {
            samples.add(header->samples[i]);
        } catch (const InputError& error) {
            throw InputError(what + ": " + error.what());
        }
    }
}

// Where a record sits, for its messages: "<what>: record at CHROM:POS".
struct RecordSite {
    const std::string& what;
    const char* chromosome;
    long long position;

    std::string where() const {
        return what + ": record at " + chromosome + ":" + std::to_string(position);
    }
};

// The FORMAT fields of the current record, for sampleCount samples, with the text buffers its
// sample lines are built in (kept across records to spare their allocations).
struct RecordFields {
    explicit RecordFields(int samples)
        : sampleCount(samples), baf("BAF", samples), lrr("LRR", samples), genotypes(samples) {}

    int sampleCount;
    FloatField baf, lrr;
    GenotypeField genotypes;
    std::string name, bafText, lrrText;
};

// How many markers were named CHROM:POS for want of an ID, and how many are named neither
// rs* nor cn*.
struct NameCounts {
    std::int64_t unnamed = 0;
    std::int64_t otherNames = 0;
};

// Unpacks record r and reads its BAF, LRR and GT fields into fields. Throws InputError at a
// malformed record or an unreadable BAF or LRR.
void ReadRecordFields(const bcf_hdr_t* header, bcf1_t* r, const RecordSite& site,
                      RecordFields& fields) {
    if (r->errcode != 0) throw InputError(site.where() + " is malformed");
    if (bcf_unpack(r, BCF_UN_STR) != 0) throw InputError(site.where() + " cannot be unpacked");
    // htslib lets a line of fewer than 8 columns through without an error code, with no
    // allele (and, in a first record, no ID).
    if (r->n_allele == 0 || r->d.id == nullptr) throw InputError(site.where() + " is malformed");
    if (!fields.baf.read(header, r)) throw InputError(site.where() + ": FORMAT/BAF is unreadable");
    if (!fields.lrr.read(header, r)) throw InputError(site.where() + ": FORMAT/LRR is unreadable");
    fields.genotypes.read(header, r);
}

// Sets fields.name to the record's ID, or CHROM:POS when it has none, and counts the name.
void NameMarker(const bcf1_t* r, const RecordSite& site, RecordFields& fields, NameCounts& counts) {
    fields.name = r->d.id;
    if (fields.name == ".") {
        fields.name = std::string(site.chromosome) + ":" + std::to_string(site.position);
        ++counts.unnamed;
    }
}

// Appends the marker's "name\tBAF\tLRR" line to every sample's file. Throws InputError at the
// record when a field cannot be written as a token; SplitWriteError passes unchanged.
void AppendSampleLines(SampleFiles& samples, bool copyNumberProbe, const RecordSite& site,
                       RecordFields& fields) {
    try {
        for (int i = 0; i < fields.sampleCount; ++i) {
            fields.bafText.clear();
            fields.lrrText.clear();
            const float bafValue = fields.baf.values()[i];
            // The caller drops a marker whose BAF is missing; a copy-number probe measures
            // no B allele, so its BAF is 0 and its LRR stays usable.
            AppendSignalText(fields.bafText,
                             copyNumberProbe && std::isnan(bafValue) ? 0.0f : bafValue);
            AppendSignalText(fields.lrrText, fields.lrr.values()[i]);
            samples.append(i, fields.name, fields.bafText, fields.lrrText);
        }
    } catch (const SplitWriteError&) {
        throw;  // an output's fault, not the record's
    } catch (const InputError& error) {
        throw InputError(site.where() + ": " + error.what());
    }
}

// The marker's PFB: fixed for a copy-number probe, else the cohort's from its genotypes.
double MarkerPfb(const RecordFields& fields, bool copyNumberProbe) {
    return copyNumberProbe
               ? kCopyNumberProbePfb
               : CohortBAlleleFrequency(fields.genotypes.alt(), fields.genotypes.ploidy(),
                                        fields.baf.values(), fields.sampleCount);
}

// Splits record r into a line of each sample's file and a line of the map.
void SplitRecord(const bcf_hdr_t* header, bcf1_t* r, const std::string& what, RecordFields& fields,
                 SampleFiles& samples, MapWriter& map, NameCounts& counts) {
    const char* chromosome = bcf_seqname_safe(header, r);
    const RecordSite site{what, chromosome, static_cast<long long>(r->pos) + 1};
    ReadRecordFields(header, r, site, fields);
    NameMarker(r, site, fields, counts);
    const bool copyNumberProbe = IsCopyNumberProbe(fields.name);
    if (!copyNumberProbe && !fields.name.starts_with("rs")) ++counts.otherNames;
    AppendSampleLines(samples, copyNumberProbe, site, fields);
    const double pfb = MarkerPfb(fields, copyNumberProbe);
    const char* label = std::strncmp(chromosome, "chr", 3) == 0 ? chromosome + 3 : chromosome;
    map.write(fields.name, label, site.position, pfb);
}

// Tells on stderr how many markers were named CHROM:POS and how many the caller will not read.
void ReportNameCounts(const NameCounts& counts, std::int64_t records) {
    if (counts.unnamed > 0)
        std::fprintf(stderr, "%lld records have no ID and were named CHROM:POS\n",
                     static_cast<long long>(counts.unnamed));
    if (counts.otherNames > 0)
        std::fprintf(stderr,
                     "%lld of %lld markers are named neither rs* nor cn*; arraycnv reads only "
                     "markers so named\n",
                     static_cast<long long>(counts.otherNames), static_cast<long long>(records));
}

}  // namespace

SplitSummary SplitVcf(const std::string& vcfPath, const SplitOutputs& outputs, bool showProgress) {
    const std::string what = "VCF file " + vcfPath;
    const OpenedVcf vcf = OpenVcf(vcfPath);
    const int sampleCount = CheckSplitHeader(vcf.header.get(), what);
    if (!HasFormatTag(vcf.header.get(), "GT", BCF_HT_STR))
        std::fprintf(stderr, "%s has no FORMAT/GT: every PFB in %s is unknown (-1)\n", what.c_str(),
                     outputs.mapPath.c_str());

    SampleFiles samples(outputs.dir);
    samples.reserveOutputs(outputs);
    AddSampleColumns(samples, vcf.header.get(), what);
    MapWriter map(outputs.mapPath);
    RecordFields fields(sampleCount);
    VcfRecordPtr record(bcf_init());
    ProgressBar progress("Splitting " + vcfPath, FileSize(vcfPath), showProgress,
                         ProgressUnit::kBytes);
    NameCounts counts;
    std::int64_t records = 0;
    int status;
    while ((status = bcf_read(vcf.file.get(), vcf.header.get(), record.get())) == 0) {
        SplitRecord(vcf.header.get(), record.get(), what, fields, samples, map, counts);
        if (++records % kRecordsPerProgressUpdate == 0) progress.update(BytesRead(vcf.file.get()));
    }
    if (status < -1)
        throw InputError(what + ": read error after " + std::to_string(records) + " records");
    progress.finish(BytesRead(vcf.file.get()));
    samples.finish(outputs.listPath, &map.close());
    ReportNameCounts(counts, records);
    SplitSummary summary;
    summary.samples = sampleCount;
    summary.records = records * sampleCount;
    return summary;
}

}  // namespace arraycnv
