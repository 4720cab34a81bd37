#include "convert/vcf_output.h"

#include <htslib/bgzf.h>
#include <htslib/hts.h>
#include <htslib/vcf.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "convert/call_kind.h"
#include "convert/hts_handles.h"
#include "convert/marker_name_text.h"
#include "convert/mosaic_vcf.h"
#include "convert/staged_file.h"
#include "store/chromosome_name.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

constexpr std::array<const char*, 15> kMetaLines = {
    "##source=arraycnv-convert",
    "##ALT=<ID=DEL,Description=\"Deletion\">",
    "##ALT=<ID=DUP,Description=\"Duplication\">",
    "##INFO=<ID=SVTYPE,Number=1,Type=String,Description=\"Type of structural variant\">",
    "##INFO=<ID=END,Number=1,Type=Integer,Description=\"End position of the variant\">",
    "##INFO=<ID=SVLEN,Number=1,Type=Integer,Description=\"Difference in length between REF "
    "and ALT alleles\">",
    "##INFO=<ID=IMPRECISE,Number=0,Type=Flag,Description=\"Imprecise structural variation: "
    "the breakpoints lie between the call's end markers and their outer neighbours\">",
    "##INFO=<ID=NMARKERS,Number=1,Type=Integer,Description=\"Number of array markers in the "
    "call\">",
    "##INFO=<ID=FIRST_MARKER,Number=1,Type=String,Description=\"First marker of the call\">",
    "##INFO=<ID=LAST_MARKER,Number=1,Type=String,Description=\"Last marker of the call\">",
    "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">",
    "##FORMAT=<ID=CN,Number=1,Type=Integer,Description=\"Copy number\">",
    "##FORMAT=<ID=LRRS,Number=1,Type=Float,Description=\"LRR segment score\">",
    "##FORMAT=<ID=SCORE,Number=1,Type=Float,Description=\"Call score, at least 4: the LRR "
    "segment score of a deletion, the BAF duplication score of a duplication\">",
    "##FORMAT=<ID=PV,Number=1,Type=Float,Description=\"P-value of the call\">",
};

// INFO lines of a VCF that lists the whole run's samples.
constexpr std::array<const char*, 3> kCohortMetaLines = {
    "##INFO=<ID=AC,Number=A,Type=Integer,Description=\"Allele count in genotypes\">",
    "##INFO=<ID=AN,Number=1,Type=Integer,Description=\"Total number of alleles in called "
    "genotypes\">",
    "##INFO=<ID=AF,Number=A,Type=Float,Description=\"Allele frequency\">",
};

// Rows that share one VCF record: the same interval and kind, at most one row per sample.
struct CallRecord {
    const ResultRow* first;
    std::vector<int> rowOfSample;  // index into rows, -1 where the sample lacks the call
};

// Calls share a record when they span the same markers: sorted by chromosome and position,
// then the marker indices tell apart calls of markers that share a position.
auto KeyOf(const ResultRow& row) {
    return std::make_tuple(row.chr, row.startPosition, row.endPosition, !IsDeletion(row),
                           row.firstIndex, row.lastIndex);
}

std::vector<CallRecord> GroupCalls(const std::vector<ResultRow>& rows,
                                   const std::vector<int>& sampleOfRow, int sampleCount) {
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return KeyOf(rows[a]) < KeyOf(rows[b]); });
    std::vector<CallRecord> records;
    std::size_t groupStart = 0;  // first record of the current key
    for (int row : order) {
        if (records.empty() || KeyOf(*records.back().first) != KeyOf(rows[row]))
            groupStart = records.size();
        const int sample = sampleOfRow[row];
        // A sample with the same call twice (a results file appended by two runs) gets a
        // second record rather than losing a row.
        std::size_t target = groupStart;
        while (target < records.size() && records[target].rowOfSample[sample] >= 0) ++target;
        if (target == records.size())
            records.push_back(CallRecord{&rows[row], std::vector<int>(sampleCount, -1)});
        records[target].rowOfSample[sample] = row;
    }
    return records;
}

// Per record, which samples have some other call overlapping it: their copy number there is
// not known to be 2.
class OverlapFinder {
public:
    OverlapFinder(const std::vector<ResultRow>& rows, const std::vector<int>& sampleOfRow)
        : rows_(rows), sampleOfRow_(sampleOfRow), byStart_(rows.size()) {
        std::iota(byStart_.begin(), byStart_.end(), 0);
        std::stable_sort(byStart_.begin(), byStart_.end(), [&](int a, int b) {
            return std::make_pair(rows[a].chr, rows[a].startPosition) <
                   std::make_pair(rows[b].chr, rows[b].startPosition);
        });
    }

    // Marks in overlapped (one flag per sample, cleared first) the samples with a call that
    // is not one of call's rows and shares a base with call's interval.
    void find(const CallRecord& call, std::vector<char>& overlapped) const {
        std::fill(overlapped.begin(), overlapped.end(), 0);
        const ResultRow& first = *call.first;
        const auto from = std::lower_bound(byStart_.begin(), byStart_.end(), first.chr,
                                           [&](int row, int chr) { return rows_[row].chr < chr; });
        for (auto it = from; it != byStart_.end(); ++it) {
            const ResultRow& other = rows_[*it];
            if (other.chr != first.chr || other.startPosition > first.endPosition) break;
            const int sample = sampleOfRow_[*it];
            if (other.endPosition >= first.startPosition && call.rowOfSample[sample] != *it)
                overlapped[sample] = 1;
        }
    }

private:
    const std::vector<ResultRow>& rows_;
    const std::vector<int>& sampleOfRow_;
    std::vector<int> byStart_;
};

// The p-value a record is judged by: the smallest of its carriers that passed QC, or of all
// its carriers when none did.
float RecordPValue(const CallRecord& call, const std::vector<ResultRow>& rows,
                   const std::vector<char>& passed, bool* anyPassed) {
    float best = 2.0f, bestPassed = 2.0f;
    *anyPassed = false;
    for (std::size_t s = 0; s < call.rowOfSample.size(); ++s) {
        const int row = call.rowOfSample[s];
        if (row < 0) continue;
        best = std::min(best, rows[row].pValue);
        if (passed[s]) {
            *anyPassed = true;
            bestPassed = std::min(bestPassed, rows[row].pValue);
        }
    }
    return *anyPassed ? bestPassed : best;
}

// A sample's normal copy number over [start, end] of chromosome chr: 2 on autosomes; on X and
// Y that of its sex ('M' or 'F'); -1 when not known: no sex, or a male's X interval that
// reaches both into a pseudo-autosomal range and out of it.
int NormalCopiesOf(char sex, int chr, int start, int end,
                   const std::vector<PositionRange>& ranges) {
    if (!IsSexChromosome(chr)) return 2;
    if (sex != 'M' && sex != 'F') return -1;
    if (chr == kChromosomeY) return sex == 'M' ? 1 : 0;
    if (sex == 'F') return 2;
    for (const PositionRange& r : ranges)
        if (r.first <= start && end <= r.last) return 2;
    for (const PositionRange& r : ranges)
        if (start <= r.last && r.first <= end) return -1;
    return 1;
}

std::string FilterHeaderValue(double maxP) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", maxP);
    return text;
}

// Turns failed htslib calls into one InputError naming the output.
class VcfErrors {
public:
    // kind: what the file is, "VCF" or "index".
    explicit VcfErrors(const std::string& path, const char* kind = "VCF")
        : path_(path), kind_(kind) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw InputError("Cannot write " + kind_ + " " +
                         (path_ == "-" ? std::string("to standard output") : path_) + ": " + what);
    }
    void check(int status, const char* what) const {
        if (status < 0) fail(what);
    }

    // For a call that writes to the file: runs it with errno cleared, so that a failure gives
    // the system's reason (a full disk, a file size limit) where there is one.
    template <typename Write>
    void checkWrite(Write write, const char* what) const {
        errno = 0;
        if (write() < 0) fail(errno != 0 ? std::strerror(errno) : what);
    }

private:
    std::string path_;
    std::string kind_;
};

using FamilyClassKey = std::tuple<std::string, int, int, int, int>;

// Each family class by sample, chromosome, marker indices and type; empty without classes.
std::map<FamilyClassKey, std::string> IndexFamilyClasses(const std::vector<FamilyClass>* family) {
    std::map<FamilyClassKey, std::string> classOf;
    if (family)
        for (const FamilyClass& f : *family)
            classOf[{f.sample, f.chr, f.firstIndex, f.lastIndex, f.type}] = f.callClass;
    return classOf;
}

// The VCF's sample columns: the cohort's samples in its order, then the samples only the rows
// name, in order of first appearance.
struct VcfSamples {
    std::vector<std::string> names;
    std::vector<char> passed;      // passed QC and was called
    std::vector<char> sexOf;       // 'M', 'F' or 0
    std::vector<int> ofRow;        // the column of each row's sample
    std::vector<int> ofMosaicRow;  // the column of each mosaic event's sample

    int count() const { return static_cast<int>(names.size()); }
};

// Throws InputError when row lies on a chromosome outside contigs or ends before it starts.
void CheckRowPlace(const ResultRow& row, const std::vector<int>& contigs) {
    if (std::find(contigs.begin(), contigs.end(), row.chr) == contigs.end())
        throw InputError("Results row of sample " + row.sample + " lies on chromosome " +
                         ChromosomeText(row.chr) + ", which the marker map does not hold" +
                         (IsSexChromosome(row.chr)
                              ? " (X and Y markers are read from the .sexchr.pfb file beside the "
                                "reference folder's map)"
                              : ""));
    CheckCallInterval(row);
}

// The column of sample, added to samples where it has none. Throws InputError (what names
// the row) when a cohort is given and lacks the sample.
int ColumnOf(const std::string& sample, const Cohort* cohort, const std::string& what,
             std::unordered_map<std::string, int>& sampleNumber, VcfSamples& samples) {
    if (cohort != nullptr && !sampleNumber.contains(sample))
        throw InputError(what + ": the sample is not in " + cohort->path);
    auto [it, added] = sampleNumber.emplace(sample, samples.count());
    if (added) {
        samples.names.push_back(sample);
        samples.passed.push_back(1);
        samples.sexOf.push_back(0);
    }
    return it->second;
}

// The columns of rows' samples, each row checked by CheckRowPlace, then of the mosaic
// events' samples not among them. Throws InputError when a row or an event belongs to a
// sample that cohort (when given) lacks.
VcfSamples CollectSamples(const std::vector<ResultRow>& rows, const std::vector<int>& contigs,
                          const Cohort* cohort, const MosaicTableInput* mosaic) {
    VcfSamples samples;
    std::unordered_map<std::string, int> sampleNumber;
    if (cohort != nullptr)
        for (const CohortSample& sample : cohort->samples) {
            sampleNumber.emplace(sample.id, samples.count());
            samples.names.push_back(sample.id);
            samples.passed.push_back(sample.called ? 1 : 0);
            samples.sexOf.push_back(sample.sex);
        }
    for (const ResultRow& row : rows) {
        CheckRowPlace(row, contigs);
        samples.ofRow.push_back(ColumnOf(
            row.sample, cohort,
            "Results row of sample " + row.sample + " on chromosome " + ChromosomeText(row.chr),
            sampleNumber, samples));
    }
    if (mosaic != nullptr)
        for (const MosaicTableRow& row : mosaic->rows)
            samples.ofMosaicRow.push_back(ColumnOf(row.sample, cohort,
                                                   "Mosaic table " + mosaic->path +
                                                       ": the event of sample " + row.sample +
                                                       " on " + row.event.chr,
                                                   sampleNumber, samples));
    return samples;
}

// FILTER FailedQC applies: the cohort's file says which samples passed.
bool UsesQcFilter(const CohortVcfSettings& settings) {
    return settings.cohort != nullptr && settings.cohort->carriesQc;
}

// FILTER HighP applies: --max-p was given.
bool UsesPFilter(const CohortVcfSettings& settings) { return settings.maxP >= 0.0; }

// Appends the header's ##source, ALT, INFO, FORMAT, ##reference and FILTER lines.
void AppendDescriptionLines(bcf_hdr_t* header, const CohortVcfSettings& settings,
                            const VcfGenomeLines& genome, const VcfErrors& errors) {
    for (const char* line : kMetaLines) errors.check(bcf_hdr_append(header, line), "header line");
    if (settings.mosaic != nullptr)
        for (const char* line : kMosaicVcfMetaLines)
            errors.check(bcf_hdr_append(header, line), "header line");
    if (!genome.assembly.empty())
        errors.check(bcf_hdr_printf(header, "##reference=%s", genome.assembly.c_str()),
                     "reference line");
    if (settings.family)
        errors.check(bcf_hdr_append(header,
                                    "##FORMAT=<ID=FAMILY,Number=1,Type=String,Description=\"Origin "
                                    "of the call from the parents' calls and signals: "
                                    "inherited-father, inherited-mother, inherited-both, de-novo, "
                                    "inconsistent or untestable (arraycnv-family)\">"),
                     "header line");
    if (settings.cohort != nullptr)
        for (const char* line : kCohortMetaLines)
            errors.check(bcf_hdr_append(header, line), "header line");
    if (UsesQcFilter(settings))
        errors.check(bcf_hdr_append(header,
                                    "##FILTER=<ID=FailedQC,Description=\"No carrier of the call "
                                    "passed QC (the samples file's pass column or robust SD)\">"),
                     "FILTER line");
    if (UsesPFilter(settings))
        errors.check(bcf_hdr_printf(header,
                                    "##FILTER=<ID=HighP,Description=\"Smallest p-value of the "
                                    "carriers (that passed QC, where any did) above %s\">",
                                    FilterHeaderValue(settings.maxP).c_str()),
                     "FILTER line");
}

// Appends one ##contig line per contig (with genome's lengths where it has them), after the
// note that the lengths are the last markers' positions where they are.
void AppendContigLines(bcf_hdr_t* header, const std::vector<int>& contigs,
                       const std::string& chrPrefix, const VcfGenomeLines& genome,
                       const VcfErrors& errors) {
    if (genome.lengthsAreLastMarkers)
        errors.check(
            bcf_hdr_append(header,
                           "##arraycnvContigLength=Contig lengths are the last positions of the "
                           "marker map and the calls, not the chromosomes' lengths"),
            "header line");
    for (std::size_t k = 0; k < contigs.size(); ++k) {
        const std::string name = ChromosomeName(contigs[k], chrPrefix);
        errors.check(genome.contigLengths.empty()
                         ? bcf_hdr_printf(header, "##contig=<ID=%s>", name.c_str())
                         : bcf_hdr_printf(header, "##contig=<ID=%s,length=%lld>", name.c_str(),
                                          genome.contigLengths[k]),
                     "contig line");
    }
}

// The whole header: description lines, contig lines and the sample columns.
VcfHeaderPtr MakeHeader(const std::vector<int>& contigs, const std::string& chrPrefix,
                        const CohortVcfSettings& settings, const VcfGenomeLines& genome,
                        const std::vector<std::string>& sampleNames, const VcfErrors& errors) {
    VcfHeaderPtr header(bcf_hdr_init("w"));
    if (!header) errors.fail("out of memory");
    AppendDescriptionLines(header.get(), settings, genome, errors);
    AppendContigLines(header.get(), contigs, chrPrefix, genome, errors);
    for (const std::string& name : sampleNames)
        errors.check(bcf_hdr_add_sample(header.get(), name.c_str()), "sample name");
    errors.check(bcf_hdr_sync(header.get()), "header");
    return header;
}

// The open output: the file, and for BCF and bgzipped VCF its index. Both are written under
// temporary names and take their names only once both are whole, so that a failed write
// leaves neither a cut file nor a stale index beside a new file.
class VcfOutput {
public:
    // Opens path ("-" for standard output) and writes header. Throws InputError on failure.
    VcfOutput(const std::string& path, bcf_hdr_t* header)
        : errors_(path),
          bcf_(path.ends_with(".bcf")),
          bgzipped_(!bcf_ && path.ends_with(".gz")),
          indexErrors_(path + (bcf_ ? ".csi" : ".tbi"), "index") {
        if (path != "-") staged_.emplace(path);
        if (indexed()) stagedIndex_.emplace(path + (bcf_ ? ".csi" : ".tbi"));
        errno = 0;
        const char* mode = bcf_ ? "wb" : bgzipped_ ? "wz" : "w";
        file_.reset(hts_open(staged_ ? staged_->writePath().c_str() : "-", mode));
        if (!file_) errors_.fail(errno != 0 ? std::strerror(errno) : "cannot open");
        errors_.checkWrite([&] { return bcf_hdr_write(file_.get(), header); }, "header");
        if (indexed())
            errors_.check(
                bcf_idx_init(file_.get(), header, bcf_ ? 14 : 0, stagedIndex_->writePath().c_str()),
                "index");
    }

    // Writes record. Throws InputError on failure.
    void write(bcf_hdr_t* header, bcf1_t* record) {
        errors_.checkWrite([&] { return bcf_write(file_.get(), header, record); }, "record");
    }

    // Saves the index, closes the file and gives both their names. Throws InputError on
    // failure.
    void finish() {
        if (indexed()) {
            // Saving the index flushes the data first: flushed here, a failure names the file
            // that was cut.
            errors_.checkWrite([&] { return bgzf_flush(file_->fp.bgzf); }, "flushing");
            indexErrors_.checkWrite([&] { return bcf_idx_save(file_.get()); }, "index");
        }
        errors_.checkWrite([&] { return hts_close(file_.release()) != 0 ? -1 : 0; }, "closing");
        if (staged_) staged_->commit();
        if (stagedIndex_) stagedIndex_->commit();
    }

private:
    bool indexed() const { return bcf_ || bgzipped_; }

    VcfErrors errors_;
    bool bcf_;
    bool bgzipped_;
    VcfErrors indexErrors_;
    std::optional<StagedFile> staged_;
    std::optional<StagedFile> stagedIndex_;
    HtsFilePtr file_;
};

// Fills one VCF record per CallRecord: the site, its INFO and every sample's FORMAT values.
class RecordFiller {
public:
    RecordFiller(bcf_hdr_t* header, const std::vector<ResultRow>& rows, const VcfSamples& samples,
                 const std::string& chrPrefix, const CohortVcfSettings& settings,
                 const VcfErrors& errors)
        : header_(header),
          rows_(rows),
          samples_(samples),
          chrPrefix_(chrPrefix),
          settings_(settings),
          errors_(errors),
          classOf_(IndexFamilyClasses(settings.family)),
          ranges_(settings.pseudoautosomal ? *settings.pseudoautosomal
                                           : kDefaultPseudoautosomalRanges),
          overlaps_(rows, samples.ofRow),
          sampleCount_(samples.count()),
          genotype_(2 * static_cast<std::size_t>(sampleCount_)),
          copyNumber_(sampleCount_),
          lrrScore_(sampleCount_),
          score_(sampleCount_),
          pValue_(sampleCount_),
          familyClass_(sampleCount_),
          overlapped_(sampleCount_),
          pass_(bcf_hdr_id2int(header, BCF_DT_ID, "PASS")),
          failedQc_(UsesQcFilter(settings) ? bcf_hdr_id2int(header, BCF_DT_ID, "FailedQC") : -1),
          highP_(UsesPFilter(settings) ? bcf_hdr_id2int(header, BCF_DT_ID, "HighP") : -1) {}

    // Clears r and fills it with call. Throws InputError when htslib refuses a field.
    void fill(const CallRecord& call, bcf1_t* r) {
        const ResultRow& first = *call.first;
        bcf_clear(r);
        const std::string contig = ChromosomeName(first.chr, chrPrefix_);
        r->rid = bcf_hdr_name2id(header_, contig.c_str());
        // A symbolic allele needs a padding base: POS is the base before the call's first
        // marker, so that the affected bases are POS+1 to END and END - POS is the length in
        // SVLEN. A call that starts at the contig's first base keeps POS 1.
        r->pos = first.startPosition >= 2 ? first.startPosition - 2 : 0;
        setQualAllelesAndFilter(call, r);
        setCallInfo(first, r);
        if (settings_.cohort != nullptr) overlaps_.find(call, overlapped_);
        int32_t alleleCount = 0, alleleNumber = 0;
        for (int s = 0; s < sampleCount_; ++s) {
            const int index = call.rowOfSample[s];
            if (index < 0)
                setNonCarrier(s, first, &alleleNumber);
            else
                setCarrier(s, rows_[index], &alleleCount, &alleleNumber);
        }
        setSampleFormats(r);
        if (settings_.cohort != nullptr) setAlleleCounts(alleleCount, alleleNumber, r);
        if (settings_.family)
            errors_.check(
                bcf_update_format_string(header_, r, "FAMILY", familyClass_.data(), sampleCount_),
                "FAMILY");
        r->rlen = first.endPosition - r->pos;
    }

private:
    // QUAL from the record's p-value, the alleles, and FILTER.
    void setQualAllelesAndFilter(const CallRecord& call, bcf1_t* r) {
        bool anyPassed = false;
        const float recordP = RecordPValue(call, rows_, samples_.passed, &anyPassed);
        r->qual = QualOf(recordP);
        const bool deletion = IsDeletion(*call.first);
        errors_.check(bcf_update_alleles_str(header_, r, deletion ? "N,<DEL>" : "N,<DUP>"),
                      "alleles");
        std::vector<int> filters;
        if (UsesQcFilter(settings_) && !anyPassed) filters.push_back(failedQc_);
        // In single precision, as the caller wrote the p-values (and arraycnv-evaluate
        // compares them): a call printed as 0.05 passes --max-p 0.05.
        if (UsesPFilter(settings_) && !(recordP <= static_cast<float>(settings_.maxP)))
            filters.push_back(highP_);
        if (filters.empty()) filters.push_back(pass_);
        errors_.check(
            bcf_update_filter(header_, r, filters.data(), static_cast<int>(filters.size())),
            "FILTER");
    }

    // INFO SVTYPE, END, SVLEN, IMPRECISE, NMARKERS, FIRST_MARKER and LAST_MARKER.
    void setCallInfo(const ResultRow& first, bcf1_t* r) {
        const bool deletion = IsDeletion(first);
        const int32_t end = first.endPosition;
        const int32_t svlen = deletion ? -first.lengthBp : first.lengthBp;
        const int32_t markers = first.markerCount;
        errors_.check(bcf_update_info_string(header_, r, "SVTYPE", deletion ? "DEL" : "DUP"),
                      "SVTYPE");
        errors_.check(bcf_update_info_int32(header_, r, "END", &end, 1), "END");
        errors_.check(bcf_update_info_int32(header_, r, "SVLEN", &svlen, 1), "SVLEN");
        errors_.check(bcf_update_info_flag(header_, r, "IMPRECISE", nullptr, 1), "IMPRECISE");
        errors_.check(bcf_update_info_int32(header_, r, "NMARKERS", &markers, 1), "NMARKERS");
        errors_.check(bcf_update_info_string(header_, r, "FIRST_MARKER",
                                             MarkerNameText(first.firstName).c_str()),
                      "FIRST_MARKER");
        errors_.check(bcf_update_info_string(header_, r, "LAST_MARKER",
                                             MarkerNameText(first.lastName).c_str()),
                      "LAST_MARKER");
    }

    // Sample s without the call: the normal copies are known where the sample was called and
    // no call of its own touches the region (on X and Y, where its sex is known); otherwise
    // nothing is.
    void setNonCarrier(int s, const ResultRow& first, int32_t* alleleNumber) {
        const int normal = NormalCopiesOf(samples_.sexOf[s], first.chr, first.startPosition,
                                          first.endPosition, ranges_);
        const bool reference = settings_.cohort != nullptr && samples_.passed[s] &&
                               !overlapped_[s] && normal > 0;
        genotype_[2 * s] = reference ? bcf_gt_unphased(0) : bcf_gt_missing;
        genotype_[2 * s + 1] = !reference    ? bcf_gt_missing
                               : normal == 1 ? bcf_int32_vector_end
                                             : bcf_gt_unphased(0);
        copyNumber_[s] = reference ? normal : bcf_int32_missing;
        *alleleNumber += reference ? normal : 0;
        bcf_float_set_missing(lrrScore_[s]);
        bcf_float_set_missing(score_[s]);
        bcf_float_set_missing(pValue_[s]);
        familyClass_[s] = ".";
    }

    // Sample s with the call, as row.
    void setCarrier(int s, const ResultRow& row, int32_t* alleleCount, int32_t* alleleNumber) {
        copyNumber_[s] = CopyNumberOf(row);
        const int normal = NormalCopiesOf(samples_.sexOf[s], row.chr, row.startPosition,
                                          row.endPosition, ranges_);
        if (normal == 1 || (normal != 2 && IsHaploidCall(row))) {
            // A male's one copy of X or Y lost or repeated: one haploid alternate allele.
            genotype_[2 * s] = bcf_gt_unphased(1);
            genotype_[2 * s + 1] = bcf_int32_vector_end;
            *alleleCount += 1;
            *alleleNumber += 1;
        } else {
            // No copy left is both haplotypes deleted; one lost or one extra copy is one.
            genotype_[2 * s] = bcf_gt_unphased(copyNumber_[s] == 0 ? 1 : 0);
            genotype_[2 * s + 1] = bcf_gt_unphased(1);
            *alleleCount += copyNumber_[s] == 0 ? 2 : 1;
            *alleleNumber += 2;
        }
        lrrScore_[s] = row.firstScore;
        score_[s] = row.secondScore;
        pValue_[s] = row.pValue;
        const auto known = classOf_.find(
            {row.sample, row.chr, row.firstIndex, row.lastIndex, row.type});
        familyClass_[s] = known == classOf_.end() ? "." : known->second.c_str();
    }

    // FORMAT GT, CN, LRRS, SCORE and PV of every sample.
    void setSampleFormats(bcf1_t* r) {
        errors_.check(bcf_update_genotypes(header_, r, genotype_.data(), 2 * sampleCount_), "GT");
        errors_.check(bcf_update_format_int32(header_, r, "CN", copyNumber_.data(), sampleCount_),
                      "CN");
        errors_.check(bcf_update_format_float(header_, r, "LRRS", lrrScore_.data(), sampleCount_),
                      "LRRS");
        errors_.check(bcf_update_format_float(header_, r, "SCORE", score_.data(), sampleCount_),
                      "SCORE");
        errors_.check(bcf_update_format_float(header_, r, "PV", pValue_.data(), sampleCount_),
                      "PV");
    }

    // INFO AC, AN and AF, as bcftools +fill-tags counts them: alternate alleles and all known
    // alleles.
    void setAlleleCounts(int32_t alleleCount, int32_t alleleNumber, bcf1_t* r) {
        const float frequency = static_cast<float>(static_cast<double>(alleleCount) / alleleNumber);
        errors_.check(bcf_update_info_int32(header_, r, "AC", &alleleCount, 1), "AC");
        errors_.check(bcf_update_info_int32(header_, r, "AN", &alleleNumber, 1), "AN");
        errors_.check(bcf_update_info_float(header_, r, "AF", &frequency, 1), "AF");
    }

    bcf_hdr_t* header_;
    const std::vector<ResultRow>& rows_;
    const VcfSamples& samples_;
    const std::string& chrPrefix_;
    const CohortVcfSettings& settings_;
    const VcfErrors& errors_;
    std::map<FamilyClassKey, std::string> classOf_;
    const std::vector<PositionRange>& ranges_;
    OverlapFinder overlaps_;
    int sampleCount_;
    std::vector<int32_t> genotype_;
    std::vector<int32_t> copyNumber_;
    std::vector<float> lrrScore_, score_, pValue_;
    std::vector<const char*> familyClass_;
    std::vector<char> overlapped_;
    int pass_;
    int failedQc_;
    int highP_;
};

}  // namespace

void WriteCallsVcf(const std::vector<ResultRow>& rows, const std::vector<int>& contigs,
                   const std::string& chrPrefix, const std::string& path,
                   const CohortVcfSettings& settings, const VcfGenomeLines& genome) {
    const VcfErrors errors(path);
    const VcfSamples samples = CollectSamples(rows, contigs, settings.cohort, settings.mosaic);
    const std::vector<PlacedMosaicEvent> mosaic =
        settings.mosaic == nullptr ? std::vector<PlacedMosaicEvent>{}
                                   : PlaceMosaicEvents(settings.mosaic->rows, samples.ofMosaicRow,
                                                       contigs, settings.mosaic->path);
    const VcfHeaderPtr header = MakeHeader(contigs, chrPrefix, settings, genome, samples.names,
                                           errors);
    VcfOutput output(path, header.get());
    RecordFiller filler(header.get(), rows, samples, chrPrefix, settings, errors);
    VcfRecordPtr record(bcf_init());
    // Mosaic events go between the calls in position order, after the calls at their start.
    auto next = mosaic.begin();
    auto writeMosaicBefore = [&](int chr, int position) {
        for (; next != mosaic.end() &&
               std::make_pair(next->chr, next->row->event.start) < std::make_pair(chr, position);
             ++next) {
            const int rid = bcf_hdr_name2id(header.get(),
                                            ChromosomeName(next->chr, chrPrefix).c_str());
            if (const char* refused = FillMosaicRecord(header.get(), record.get(), rid, *next,
                                                       samples.count()))
                errors.fail(refused);
            output.write(header.get(), record.get());
        }
    };
    for (const CallRecord& call : GroupCalls(rows, samples.ofRow, samples.count())) {
        writeMosaicBefore(call.first->chr, call.first->startPosition);
        filler.fill(call, record.get());
        output.write(header.get(), record.get());
    }
    writeMosaicBefore(std::numeric_limits<int>::max(), 0);
    output.finish();
}

float QualOf(float pValue) {
    if (!(pValue > 0.0f)) return kMaxVcfQual;
    return std::min(kMaxVcfQual,
                    static_cast<float>(-10.0 * std::log10(static_cast<double>(pValue))));
}

}  // namespace arraycnv
