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

}  // namespace

SplitSummary SplitVcf(const std::string& vcfPath, const SplitOutputs& outputs, bool showProgress) {
    const std::string what = "VCF file " + vcfPath;
    HtsFilePtr file(hts_open(vcfPath.c_str(), "r"));
    if (!file) throw InputError(what + " could not be opened: " + std::strerror(errno));
    if (hts_get_format(file.get())->category != variant_data)
        throw InputError(what + " is not a VCF or BCF file");
    VcfHeaderPtr header(bcf_hdr_read(file.get()));
    if (!header) throw InputError(what + " has no readable header");
    for (const char* tag : {"BAF", "LRR"})
        if (!HasFormatTag(header.get(), tag, BCF_HT_REAL))
            throw InputError(what + " declares no FORMAT/" + tag + " field of type Float");
    const int sampleCount = bcf_hdr_nsamples(header.get());
    if (sampleCount == 0) throw InputError(what + " has no sample columns");
    const bool hasGenotypes = HasFormatTag(header.get(), "GT", BCF_HT_STR);
    if (!hasGenotypes)
        std::fprintf(stderr, "%s has no FORMAT/GT: every PFB in %s is unknown (-1)\n",
                     what.c_str(), outputs.mapPath.c_str());

    SampleFiles samples(outputs.dir);
    samples.reserveOutputs(outputs);
    for (int i = 0; i < sampleCount; ++i) {
        try {
            samples.add(header->samples[i]);
        } catch (const InputError& error) {
            throw InputError(what + ": " + error.what());
        }
    }
    MapWriter map(outputs.mapPath);
    FloatField baf("BAF", sampleCount), lrr("LRR", sampleCount);
    GenotypeField genotypes(sampleCount);
    VcfRecordPtr record(bcf_init());
    ProgressBar progress("Splitting " + vcfPath, FileSize(vcfPath), showProgress,
                         ProgressUnit::kBytes);
    SplitSummary summary;
    std::int64_t records = 0, unnamed = 0, otherNames = 0;
    std::string name, bafText, lrrText;
    int status;
    while ((status = bcf_read(file.get(), header.get(), record.get())) == 0) {
        bcf1_t* r = record.get();
        const char* chromosome = bcf_seqname_safe(header.get(), r);
        const long long position = static_cast<long long>(r->pos) + 1;
        const auto where = [&] {
            return what + ": record at " + chromosome + ":" + std::to_string(position);
        };
        if (r->errcode != 0) throw InputError(where() + " is malformed");
        if (bcf_unpack(r, BCF_UN_STR) != 0) throw InputError(where() + " cannot be unpacked");
        // htslib lets a line of fewer than 8 columns through without an error code, with no
        // allele (and, in a first record, no ID).
        if (r->n_allele == 0 || r->d.id == nullptr) throw InputError(where() + " is malformed");
        if (!baf.read(header.get(), r)) throw InputError(where() + ": FORMAT/BAF is unreadable");
        if (!lrr.read(header.get(), r)) throw InputError(where() + ": FORMAT/LRR is unreadable");
        genotypes.read(header.get(), r);

        name = r->d.id;
        if (name == ".") {
            name = std::string(chromosome) + ":" + std::to_string(position);
            ++unnamed;
        }
        const bool copyNumberProbe = IsCopyNumberProbe(name);
        if (!copyNumberProbe && !name.starts_with("rs")) ++otherNames;
        try {
            for (int i = 0; i < sampleCount; ++i) {
                bafText.clear();
                lrrText.clear();
                const float bafValue = baf.values()[i];
                // The caller drops a marker whose BAF is missing; a copy-number probe measures
                // no B allele, so its BAF is 0 and its LRR stays usable.
                AppendSignalText(bafText, copyNumberProbe && std::isnan(bafValue) ? 0.0f : bafValue);
                AppendSignalText(lrrText, lrr.values()[i]);
                samples.append(i, name, bafText, lrrText);
            }
        } catch (const SplitWriteError&) {
            throw;  // an output's fault, not the record's
        } catch (const InputError& error) {
            throw InputError(where() + ": " + error.what());
        }
        const double pfb = copyNumberProbe ? kCopyNumberProbePfb
                                           : CohortBAlleleFrequency(genotypes.alt(),
                                                                    genotypes.ploidy(),
                                                                    baf.values(), sampleCount);
        const char* label = std::strncmp(chromosome, "chr", 3) == 0 ? chromosome + 3 : chromosome;
        map.write(name, label, position, pfb);
        if (++records % kRecordsPerProgressUpdate == 0) progress.update(BytesRead(file.get()));
    }
    if (status < -1) throw InputError(what + ": read error after " + std::to_string(records) + " records");
    progress.finish(BytesRead(file.get()));
    samples.finish(outputs.listPath, &map.close());
    if (unnamed > 0)
        std::fprintf(stderr, "%lld records have no ID and were named CHROM:POS\n",
                     static_cast<long long>(unnamed));
    if (otherNames > 0)
        std::fprintf(stderr,
                     "%lld of %lld markers are named neither rs* nor cn*; arraycnv reads only "
                     "markers so named\n",
                     static_cast<long long>(otherNames), static_cast<long long>(records));
    summary.samples = sampleCount;
    summary.records = records * sampleCount;
    return summary;
}

}  // namespace arraycnv
