#include "simulate/cohort_vcf.h"

#include <htslib/hts.h>
#include <htslib/vcf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "store/input_error.h"
#include "vcf/hts_handles.h"

namespace arraycnv {
namespace {

constexpr const char* kHeaderLines[] = {
    "##source=arraycnv-simulate",
    "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">",
    "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">",
    "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">",
};

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// htslib's write mode for the file's name.
const char* WriteMode(const std::string& path) {
    if (EndsWith(path, ".bcf")) return "wb";
    if (EndsWith(path, ".vcf.gz")) return "wz";
    return "w";
}

}  // namespace

bool IsCohortVcfName(const std::string& path) {
    return EndsWith(path, ".bcf") || EndsWith(path, ".vcf.gz") || EndsWith(path, ".vcf");
}

CohortVcf::CohortVcf(const MarkerMap& map, const SexChromosomeMarkers* sexMarkers)
    : map_(map), sexMarkers_(sexMarkers) {}

void CohortVcf::add(const std::string& id, const std::vector<float>& baf,
                    const std::vector<float>& lrr, const std::vector<std::int8_t>& bAlleles,
                    const SexChromosomeSignals* sexChromosomes) {
    ids_.push_back(id);
    auto asRead = [&](const std::vector<float>& values, const std::vector<float>* sexValues) {
        std::vector<float> kept;
        kept.reserve(values.size() + (sexValues ? sexValues->size() : 0));
        for (float v : values) kept.push_back(SignalAsRead(v));
        if (sexValues)
            for (float v : *sexValues) kept.push_back(SignalAsRead(v));
        return kept;
    };
    baf_.push_back(asRead(baf, sexChromosomes ? &sexChromosomes->baf : nullptr));
    lrr_.push_back(asRead(lrr, sexChromosomes ? &sexChromosomes->lrr : nullptr));
    bAlleles_.push_back(bAlleles);
}

std::vector<CohortVcf::Contig> CohortVcf::contigs() const {
    std::vector<Contig> contigs;
    const std::vector<int> starts = ChromosomeStarts(map_);
    for (int c = 1; c <= map_.autosomes(); ++c)
        if (starts[c + 1] > starts[c])
            contigs.push_back(
                {ChromosomeLabel(map_, c), starts[c], starts[c + 1], map_.pos[starts[c + 1] - 1]});
    const int sexCount = sexMarkers_ ? sexMarkers_->size() : 0;
    // X and Y take the autosomes' naming: chrX beside chr1, X beside 1.
    const std::string prefix = !contigs.empty() && contigs.front().name.starts_with("chr") ? "chr"
                                                                                           : "";
    for (int i = 0; i < sexCount;) {
        int j = i;
        while (j < sexCount && sexMarkers_->chr[j] == sexMarkers_->chr[i]) ++j;
        contigs.push_back({prefix + sexMarkers_->chr[i], map_.size() + i, map_.size() + j,
                           sexMarkers_->pos[j - 1]});
        i = j;
    }
    return contigs;
}

VcfHeaderPtr CohortVcf::header(const std::vector<Contig>& contigs) const {
    VcfHeaderPtr header(bcf_hdr_init("w"));
    bool made = header != nullptr;
    for (const char* line : kHeaderLines) made = made && bcf_hdr_append(header.get(), line) == 0;
    for (const Contig& contig : contigs)
        made = made && bcf_hdr_printf(header.get(), "##contig=<ID=%s,length=%d>",
                                      contig.name.c_str(), contig.length) == 0;
    for (const std::string& id : ids_)
        made = made && bcf_hdr_add_sample(header.get(), id.c_str()) == 0;
    if (!made || bcf_hdr_sync(header.get()) != 0) return nullptr;
    return header;
}

bool CohortVcf::writeRecords(htsFile* file, bcf_hdr_t* header,
                             const std::vector<Contig>& contigs) const {
    const int samples = static_cast<int>(ids_.size());
    std::vector<int32_t> genotypes(2 * static_cast<std::size_t>(samples));
    std::vector<float> baf(samples), lrr(samples);
    VcfRecordPtr record(bcf_init());
    bcf1_t* r = record.get();
    for (const Contig& contig : contigs) {
        const int rid = bcf_hdr_name2id(header, contig.name.c_str());
        for (int g = contig.first; g < contig.end; ++g) {
            const bool sexMarker = g >= map_.size();
            const std::string& name = sexMarker ? sexMarkers_->name[g - map_.size()] : map_.name[g];
            const int position = sexMarker ? sexMarkers_->pos[g - map_.size()] : map_.pos[g];
            const bool probe = IsCopyNumberProbe(name);
            bcf_clear(r);
            r->rid = rid;
            r->pos = position - 1;
            for (int k = 0; k < samples; ++k) {
                const int b = sexMarker || probe ? kUnknownGenotype : bAlleles_[k][g];
                const bool called = b != kUnknownGenotype;
                genotypes[2 * k] = called ? bcf_gt_unphased(b == 2 ? 1 : 0) : bcf_gt_missing;
                genotypes[2 * k + 1] = called ? bcf_gt_unphased(b >= 1 ? 1 : 0) : bcf_gt_missing;
                baf[k] = baf_[k][g];
                lrr[k] = lrr_[k][g];
                if (std::isnan(baf[k])) bcf_float_set_missing(baf[k]);
                if (std::isnan(lrr[k])) bcf_float_set_missing(lrr[k]);
            }
            if (bcf_update_id(header, r, name.c_str()) != 0 ||
                bcf_update_alleles_str(header, r, "A,G") != 0 ||
                bcf_update_genotypes(header, r, genotypes.data(), 2 * samples) != 0 ||
                bcf_update_format_float(header, r, "BAF", baf.data(), samples) != 0 ||
                bcf_update_format_float(header, r, "LRR", lrr.data(), samples) != 0 ||
                bcf_write(file, header, r) != 0)
                return false;
        }
    }
    return true;
}

void CohortVcf::write(const std::string& path) const {
    // Written under temporary names and renamed when whole, so that a failed write leaves no
    // file that looks finished (and an earlier file of the name as it was).
    const std::string partial = path + ".partial";
    const std::string indexPath = path + ".csi";
    const std::string partialIndex = indexPath + ".partial";
    const auto fail = [&](const std::string& what) {
        std::remove(partial.c_str());
        std::remove(partialIndex.c_str());
        throw InputError("Cohort VCF " + path + " could not be written (" + what + ")");
    };
    const std::vector<Contig> contigs = this->contigs();
    const VcfHeaderPtr header = this->header(contigs);
    if (!header) fail("header");
    const char* mode = WriteMode(path);
    const bool indexed = mode[1] != '\0';
    HtsFilePtr file(hts_open(partial.c_str(), mode));
    if (!file) fail(std::strerror(errno));
    if (bcf_hdr_write(file.get(), header.get()) != 0 ||
        (indexed && bcf_idx_init(file.get(), header.get(), 14, partialIndex.c_str()) != 0))
        fail("header");
    if (!writeRecords(file.get(), header.get(), contigs)) fail("records");
    if (indexed && bcf_idx_save(file.get()) != 0) fail("index " + indexPath);
    if (hts_close(file.release()) != 0) fail("close");
    if (std::rename(partial.c_str(), path.c_str()) != 0 ||
        (indexed && std::rename(partialIndex.c_str(), indexPath.c_str()) != 0))
        fail(std::strerror(errno));
}

}  // namespace arraycnv
