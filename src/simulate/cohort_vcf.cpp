/*
 * Turns signals that arrive sample by sample into a VCF or BCF that is ordered marker by marker.
 * Each add() appends one sample's row of fixed length to a temporary file, so memory need not hold
 * the whole cohort. write() then builds contigs and header, and walks the markers in blocks,
 * reading the same slice of every row and emitting one record per marker. Markers share one
 * numbering throughout: the map's first, then X and Y from map_.size() on. The layout add() writes
 * and the offsets readBlock() computes must change together.
 */
#include "simulate/cohort_vcf.h"

#include <htslib/hts.h>
#include <unistd.h>
#include <htslib/vcf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "text_io/input_error.h"
#include "simulate/phased_genotypes.h"
#include "vcf/hts_handles.h"

namespace arraycnv {
namespace {

// The BAF and LRR IDs and their Float type must agree with the bcf_update_format_float calls in
// writeRecords, since htslib looks each tag up in the header and fails on one it doesn't find.
constexpr const char* kHeaderLines[] = {
    "##source=arraycnv-simulate",
    "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">",
    "##FORMAT=<ID=BAF,Number=1,Type=Float,Description=\"B Allele Frequency\">",
    "##FORMAT=<ID=LRR,Number=1,Type=Float,Description=\"Log R Ratio\">",
};

bool EndsWith(const std::string& text, const std::string& suffix) {
    // Strictly longer, so a bare suffix such as ".bcf" with no name before it doesn't match.
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// htslib's write mode for the file's name.
const char* WriteMode(const std::string& path) {
    // Both two-letter modes give block-compressed output, which can be indexed; write() takes the
    // lack of a second letter as the sign that there is no index to build.
    if (EndsWith(path, ".bcf")) return "wb";
    if (EndsWith(path, ".vcf.gz")) return "wz";
    return "w";
}

// A new file in the temporary folder (TMPDIR, else /tmp), already unlinked: it goes when
// closed, or when the process ends. Null when it cannot be made.
std::FILE* AnonymousFile() {
    std::string path = (std::filesystem::temp_directory_path() / "arraycnv-cohort-XXXXXX").string();
    // mkstemp replaces the X's in place, hence the non-const path; unlink needs the finished name.
    const int fd = mkstemp(path.data());
    if (fd < 0) return nullptr;
    unlink(path.c_str());
    std::FILE* file = fdopen(fd, "w+b");
    // Without a stream nothing else owns the descriptor, so it is closed here.
    if (file == nullptr) close(fd);
    return file;
}

}  // namespace

bool IsCohortVcfName(const std::string& path) {
    return EndsWith(path, ".bcf") || EndsWith(path, ".vcf.gz") || EndsWith(path, ".vcf");
}

CohortVcf::CohortVcf(const MarkerMap& map, const SexChromosomeMarkers* sexMarkers,
                     std::size_t blockBytes)
    : map_(map),
      sexMarkers_(sexMarkers),
      markers_(map.size() + (sexMarkers ? sexMarkers->size() : 0)),
      blockBytes_(blockBytes),
      rows_(AnonymousFile()) {
    if (!rows_)
        throw InputError("Cohort VCF: no temporary file for the samples: " +
                         std::string(std::strerror(errno)));
}

// Appends the next row: BAF of all markers, then LRR of all markers, then one genotype byte per
// map marker. baf, lrr and bAlleles need a value for each map marker, and sexChromosomes, when
// given, one for each X and Y marker. Rows carry no ID; row k belongs to ids_[k], so the order of
// calls becomes the column order.
void CohortVcf::add(const std::string& id, const std::vector<float>& baf,
                    const std::vector<float>& lrr, const std::vector<std::int8_t>& bAlleles,
                    const SexChromosomeSignals* sexChromosomes) {
    ids_.push_back(id);
    const std::size_t sexCount = static_cast<std::size_t>(markers_ - map_.size());
    std::vector<float> kept(static_cast<std::size_t>(markers_));
    bool written = true;
    for (const bool isBaf : {true, false}) {
        const std::vector<float>& values = isBaf ? baf : lrr;
        for (int g = 0; g < map_.size(); ++g) kept[g] = SignalAsRead(values[g]);
        // A sample without X and Y signals still fills their slots, which keeps all rows equally
        // long; writeRecords turns the NaNs into missing values.
        for (std::size_t i = 0; i < sexCount; ++i)
            kept[map_.size() + i] = sexChromosomes == nullptr
                                        ? std::numeric_limits<float>::quiet_NaN()
                                        : SignalAsRead(isBaf ? sexChromosomes->baf[i]
                                                             : sexChromosomes->lrr[i]);
        written = written &&
                  std::fwrite(kept.data(), sizeof(float), kept.size(), rows_.get()) == kept.size();
    }
    written = written && std::fwrite(bAlleles.data(), 1, static_cast<std::size_t>(map_.size()),
                                     rows_.get()) == static_cast<std::size_t>(map_.size());
    if (!written)
        throw InputError("Cohort VCF: the temporary file of the samples could not be written: " +
                         std::string(std::strerror(errno)));
}

bool CohortVcf::readBlock(int first, Block& block) const {
    // blockBytes_ of values per block, and at least 16 markers.
    const int samples = static_cast<int>(ids_.size());
    // Two 4-byte floats and a genotype byte per sample. With 1000 samples a marker takes 9000
    // bytes, so a blockBytes_ of 9,000,000 gives blocks of 1000 markers.
    const std::size_t perMarker = 9 * static_cast<std::size_t>(std::max(samples, 1));
    const int width = static_cast<int>(
        std::clamp<std::size_t>(blockBytes_ / perMarker, 16, static_cast<std::size_t>(markers_)));
    block.first = first;
    block.count = std::min(width, markers_ - first);
    // Only map markers have genotype bytes. With 1000 map markers, a block of 300 from marker 900
    // has 100 of them, and one starting at 1000 has none.
    const int mapped = std::max(0, std::min(block.count, map_.size() - first));
    const std::size_t cells = static_cast<std::size_t>(samples) * block.count;
    block.baf.resize(cells);
    block.lrr.resize(cells);
    block.bAlleles.resize(static_cast<std::size_t>(samples) * mapped);
    const int fd = fileno(rows_.get());
    // With 1000 map and 200 sex markers a row is 1200 * 8 + 1000 = 10600 bytes. Sample 2 starts at
    // 21200; from marker 100 its BAF is at 21600, its LRR at 26400 and its genotypes at 30900.
    const off_t row = static_cast<off_t>(markers_) * 8 + map_.size();
    // pread leaves the file position alone, and a short read counts as a failure.
    const auto read = [&](void* to, std::size_t bytes, off_t at) {
        return pread(fd, to, bytes, at) == static_cast<ssize_t>(bytes);
    };
    for (int k = 0; k < samples; ++k) {
        const off_t start = row * k;
        const std::size_t at = static_cast<std::size_t>(k) * block.count;
        const std::size_t floats = sizeof(float) * block.count;
        if (!read(&block.baf[at], floats, start + 4 * static_cast<off_t>(first)) ||
            !read(&block.lrr[at], floats, start + 4 * static_cast<off_t>(markers_ + first)) ||
            (mapped > 0 && !read(&block.bAlleles[static_cast<std::size_t>(k) * mapped], mapped,
                                 start + 8 * static_cast<off_t>(markers_) + first)))
            return false;
    }
    return true;
}

// Each contig is a half-open range [first, end) in the shared numbering, in rising order, with its
// last marker's position as length. Chromosomes without markers get no contig.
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
    // Each run of equal chr values becomes one contig, so a chromosome's markers must stand
    // together.
    for (int i = 0; i < sexCount;) {
        int j = i;
        while (j < sexCount && sexMarkers_->chr[j] == sexMarkers_->chr[i]) ++j;
        contigs.push_back({prefix + sexMarkers_->chr[i], map_.size() + i, map_.size() + j,
                           sexMarkers_->pos[j - 1]});
        i = j;
    }
    return contigs;
}

// Returns null on failure; after the first failed step the others are skipped. Samples are added
// in the order of ids_, which is the order of the values in each record.
VcfHeaderPtr CohortVcf::header(const std::vector<Contig>& contigs) const {
    VcfHeaderPtr header(bcf_hdr_init("w"));
    bool made = header != nullptr;
    for (const char* line : kHeaderLines) made = made && bcf_hdr_append(header.get(), line) == 0;
    for (const Contig& contig : contigs)
        made = made && bcf_hdr_printf(header.get(), "##contig=<ID=%s,length=%d>",
                                      contig.name.c_str(), contig.length) == 0;
    for (const std::string& id : ids_)
        made = made && bcf_hdr_add_sample(header.get(), id.c_str()) == 0;
    // Samples added to a header take effect only after a sync.
    if (!made || bcf_hdr_sync(header.get()) != 0) return nullptr;
    return header;
}

bool CohortVcf::writeRecords(htsFile* file, bcf_hdr_t* header,
                             const std::vector<Contig>& contigs) const {
    // readBlock reads through the descriptor, past the stream's buffer, so rows still buffered
    // must reach the file first.
    if (std::fflush(rows_.get()) != 0) return false;
    const int samples = static_cast<int>(ids_.size());
    std::vector<int32_t> genotypes(2 * static_cast<std::size_t>(samples));
    std::vector<float> baf(samples), lrr(samples);
    VcfRecordPtr record(bcf_init());
    bcf1_t* r = record.get();
    Block block;
    for (const Contig& contig : contigs) {
        const int rid = bcf_hdr_name2id(header, contig.name.c_str());
        for (int g = contig.first; g < contig.end; ++g) {
            // Markers only move forward, so a block is read once and starts at the marker that
            // needed it; a block may span several contigs.
            if (g >= block.first + block.count && !readBlock(g, block)) return false;
            const bool sexMarker = g >= map_.size();
            const std::string& name = sexMarker ? sexMarkers_->name[g - map_.size()] : map_.name[g];
            const int position = sexMarker ? sexMarkers_->pos[g - map_.size()] : map_.pos[g];
            const bool probe = IsCopyNumberProbe(name);
            bcf_clear(r);
            r->rid = rid;
            // htslib positions are 0-based: 1000 in the map is stored as 999 and printed as 1000.
            r->pos = position - 1;
            const int i = g - block.first;
            const int mapped = std::max(0, std::min(block.count, map_.size() - block.first));
            for (int k = 0; k < samples; ++k) {
                const int b = sexMarker || probe ? kUnknownGenotype
                                                 : block.bAlleles[k * mapped + i];
                const bool called = b != kUnknownGenotype;
                // A phased code holds two bits above kPhasedGenotype, first haplotype high: an
                // excess of 2 gives 1|0, 1 gives 0|1. The phase flag belongs to the separator
                // before an allele, so the second allele carries it.
                if (b >= kPhasedGenotype) {
                    genotypes[2 * k] = bcf_gt_unphased((b - kPhasedGenotype) >> 1);
                    genotypes[2 * k + 1] = bcf_gt_phased((b - kPhasedGenotype) & 1);
                } else {
                    // Otherwise b counts B alleles, the ALT here: 0 gives 0/0, 1 gives 0/1, 2
                    // gives 1/1, and an unknown genotype gives ./.
                    genotypes[2 * k] = called ? bcf_gt_unphased(b == 2 ? 1 : 0) : bcf_gt_missing;
                    genotypes[2 * k + 1] = called ? bcf_gt_unphased(b >= 1 ? 1 : 0)
                                                  : bcf_gt_missing;
                }
                baf[k] = block.baf[k * block.count + i];
                lrr[k] = block.lrr[k * block.count + i];
                // BCF marks a missing float by one particular NaN bit pattern; other NaNs would be
                // written as values.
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
    // Always throws, so the code after a call can rely on the step having succeeded. The message
    // is built from errno before the removals, which could change it.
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
    // The index is set up after the header and before the first record, because htslib fills it
    // while records are written; it is saved before the file is closed.
    if (bcf_hdr_write(file.get(), header.get()) != 0 ||
        (indexed && bcf_idx_init(file.get(), header.get(), 14, partialIndex.c_str()) != 0))
        fail("header");
    if (!writeRecords(file.get(), header.get(), contigs)) fail("records");
    if (indexed && bcf_idx_save(file.get()) != 0) fail("index " + indexPath);
    // Closing flushes the last data, so its result counts; release() keeps the handle from closing
    // the file a second time.
    if (hts_close(file.release()) != 0) fail("close");
    if (std::rename(partial.c_str(), path.c_str()) != 0 ||
        (indexed && std::rename(partialIndex.c_str(), indexPath.c_str()) != 0))
        fail(std::strerror(errno));
}

}  // namespace arraycnv
