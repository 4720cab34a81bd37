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
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "convert/call_kind.h"
#include "convert/hts_handles.h"
#include "convert/marker_name_text.h"
#include "convert/staged_file.h"
#include "store/chromosome_name.h"
#include "store/input_error.h"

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
int NormalCopiesOf(char sex, int chr, int start, int end, const std::vector<PositionRange>& ranges) {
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
    explicit VcfErrors(const std::string& path, const char* kind = "VCF") : path_(path), kind_(kind) {}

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

}  // namespace

void WriteCallsVcf(const std::vector<ResultRow>& rows, const std::vector<int>& contigs,
                   const std::string& chrPrefix, const std::string& path,
                   const CohortVcfSettings& settings, const VcfGenomeLines& genome) {
    const VcfErrors errors(path);
    const Cohort* cohort = settings.cohort;
    const std::vector<FamilyClass>* family = settings.family;
    std::map<std::tuple<std::string, int, int, int, int>, std::string> classOf;
    if (family)
        for (const FamilyClass& f : *family)
            classOf[{f.sample, f.chr, f.firstIndex, f.lastIndex, f.type}] = f.callClass;
    std::vector<std::string> sampleNames;
    std::unordered_map<std::string, int> sampleNumber;
    std::vector<char> passed;  // passed QC and was called
    std::vector<char> sexOf;   // 'M', 'F' or 0
    if (cohort != nullptr)
        for (const CohortSample& sample : cohort->samples) {
            sampleNumber.emplace(sample.id, static_cast<int>(sampleNames.size()));
            sampleNames.push_back(sample.id);
            passed.push_back(sample.called ? 1 : 0);
            sexOf.push_back(sample.sex);
        }
    const std::vector<PositionRange>& ranges =
        settings.pseudoautosomal ? *settings.pseudoautosomal : kDefaultPseudoautosomalRanges;
    std::vector<int> sampleOfRow;
    for (const ResultRow& row : rows) {
        if (std::find(contigs.begin(), contigs.end(), row.chr) == contigs.end())
            throw InputError("Results row of sample " + row.sample + " lies on chromosome " +
                             ChromosomeText(row.chr) + ", which the marker map does not hold" +
                             (IsSexChromosome(row.chr)
                                  ? " (X and Y markers are read from the .sexchr.pfb file beside the "
                                    "reference folder's map)"
                                  : ""));
        CheckCallInterval(row);
        if (cohort != nullptr && !sampleNumber.contains(row.sample))
            throw InputError("Results row of sample " + row.sample + " on chromosome " +
                             ChromosomeText(row.chr) + ": the sample is not in " + cohort->path);
        auto [it, added] = sampleNumber.emplace(row.sample, static_cast<int>(sampleNames.size()));
        if (added) {
            sampleNames.push_back(row.sample);
            passed.push_back(1);
            sexOf.push_back(0);
        }
        sampleOfRow.push_back(it->second);
    }
    const int sampleCount = static_cast<int>(sampleNames.size());

    VcfHeaderPtr header(bcf_hdr_init("w"));
    if (!header) errors.fail("out of memory");
    for (const char* line : kMetaLines)
        errors.check(bcf_hdr_append(header.get(), line), "header line");
    if (!genome.assembly.empty())
        errors.check(bcf_hdr_printf(header.get(), "##reference=%s", genome.assembly.c_str()),
                     "reference line");
    if (family)
        errors.check(bcf_hdr_append(header.get(),
                                    "##FORMAT=<ID=FAMILY,Number=1,Type=String,Description=\"Origin "
                                    "of the call from the parents' calls and signals: "
                                    "inherited-father, inherited-mother, inherited-both, de-novo, "
                                    "inconsistent or untestable (arraycnv-family)\">"),
                     "header line");
    const bool qcFilter = cohort != nullptr && cohort->carriesQc;
    const bool pFilter = settings.maxP >= 0.0;
    if (cohort != nullptr)
        for (const char* line : kCohortMetaLines)
            errors.check(bcf_hdr_append(header.get(), line), "header line");
    if (qcFilter)
        errors.check(bcf_hdr_append(header.get(),
                                    "##FILTER=<ID=FailedQC,Description=\"No carrier of the call "
                                    "passed QC (the samples file's pass column or robust SD)\">"),
                     "FILTER line");
    if (pFilter)
        errors.check(bcf_hdr_printf(header.get(),
                                    "##FILTER=<ID=HighP,Description=\"Smallest p-value of the "
                                    "carriers (that passed QC, where any did) above %s\">",
                                    FilterHeaderValue(settings.maxP).c_str()),
                     "FILTER line");
    if (genome.lengthsAreLastMarkers)
        errors.check(bcf_hdr_append(header.get(),
                                    "##arraycnvContigLength=Contig lengths are the last positions of the "
                                    "marker map and the calls, not the chromosomes' lengths"),
                     "header line");
    for (std::size_t k = 0; k < contigs.size(); ++k) {
        const std::string name = ChromosomeName(contigs[k], chrPrefix);
        errors.check(genome.contigLengths.empty()
                         ? bcf_hdr_printf(header.get(), "##contig=<ID=%s>", name.c_str())
                         : bcf_hdr_printf(header.get(), "##contig=<ID=%s,length=%lld>", name.c_str(),
                                          genome.contigLengths[k]),
                     "contig line");
    }
    for (const std::string& name : sampleNames)
        errors.check(bcf_hdr_add_sample(header.get(), name.c_str()), "sample name");
    errors.check(bcf_hdr_sync(header.get()), "header");

    const bool bcf = path.ends_with(".bcf");
    const bool bgzipped = !bcf && path.ends_with(".gz");
    const bool indexed = bcf || bgzipped;
    // The data and its index are written under temporary names and take their names only once
    // both are whole, so that a failed write leaves neither a cut file nor a stale index beside
    // a new file.
    std::optional<StagedFile> staged;
    if (path != "-") staged.emplace(path);
    const VcfErrors indexErrors(path + (bcf ? ".csi" : ".tbi"), "index");
    std::optional<StagedFile> stagedIndex;
    if (indexed) stagedIndex.emplace(path + (bcf ? ".csi" : ".tbi"));
    errno = 0;
    HtsFilePtr file(hts_open(staged ? staged->writePath().c_str() : "-", bcf ? "wb" : bgzipped ? "wz" : "w"));
    if (!file) errors.fail(errno != 0 ? std::strerror(errno) : "cannot open");
    errors.checkWrite([&] { return bcf_hdr_write(file.get(), header.get()); }, "header");
    if (indexed)
        errors.check(bcf_idx_init(file.get(), header.get(), bcf ? 14 : 0,
                                  stagedIndex->writePath().c_str()),
                     "index");

    VcfRecordPtr record(bcf_init());
    std::vector<int32_t> genotype(2 * static_cast<std::size_t>(sampleCount));
    std::vector<int32_t> copyNumber(sampleCount);
    std::vector<float> lrrScore(sampleCount), score(sampleCount), pValue(sampleCount);
    std::vector<const char*> familyClass(sampleCount);
    int pass = bcf_hdr_id2int(header.get(), BCF_DT_ID, "PASS");
    const int failedQc = qcFilter ? bcf_hdr_id2int(header.get(), BCF_DT_ID, "FailedQC") : -1;
    const int highP = pFilter ? bcf_hdr_id2int(header.get(), BCF_DT_ID, "HighP") : -1;
    const OverlapFinder overlaps(rows, sampleOfRow);
    std::vector<char> overlapped(sampleCount);
    for (const CallRecord& call : GroupCalls(rows, sampleOfRow, sampleCount)) {
        const ResultRow& first = *call.first;
        bcf1_t* r = record.get();
        bcf_clear(r);
        const std::string contig = ChromosomeName(first.chr, chrPrefix);
        r->rid = bcf_hdr_name2id(header.get(), contig.c_str());
        // A symbolic allele needs a padding base: POS is the base before the call's first
        // marker, so that the affected bases are POS+1 to END and END - POS is the length in
        // SVLEN. A call that starts at the contig's first base keeps POS 1.
        r->pos = first.startPosition >= 2 ? first.startPosition - 2 : 0;
        bool anyPassed = false;
        const float recordP = RecordPValue(call, rows, passed, &anyPassed);
        r->qual = QualOf(recordP);
        const bool deletion = IsDeletion(first);
        errors.check(bcf_update_alleles_str(header.get(), r, deletion ? "N,<DEL>" : "N,<DUP>"),
                     "alleles");
        std::vector<int> filters;
        if (qcFilter && !anyPassed) filters.push_back(failedQc);
        // In single precision, as the caller wrote the p-values (and arraycnv-evaluate
        // compares them): a call printed as 0.05 passes --max-p 0.05.
        if (pFilter && !(recordP <= static_cast<float>(settings.maxP))) filters.push_back(highP);
        if (filters.empty()) filters.push_back(pass);
        errors.check(bcf_update_filter(header.get(), r, filters.data(), static_cast<int>(filters.size())),
                     "FILTER");
        const int32_t end = first.endPosition;
        const int32_t svlen = deletion ? -first.lengthBp : first.lengthBp;
        const int32_t markers = first.markerCount;
        errors.check(bcf_update_info_string(header.get(), r, "SVTYPE", deletion ? "DEL" : "DUP"),
                     "SVTYPE");
        errors.check(bcf_update_info_int32(header.get(), r, "END", &end, 1), "END");
        errors.check(bcf_update_info_int32(header.get(), r, "SVLEN", &svlen, 1), "SVLEN");
        errors.check(bcf_update_info_flag(header.get(), r, "IMPRECISE", nullptr, 1), "IMPRECISE");
        errors.check(bcf_update_info_int32(header.get(), r, "NMARKERS", &markers, 1), "NMARKERS");
        errors.check(bcf_update_info_string(header.get(), r, "FIRST_MARKER", MarkerNameText(first.firstName).c_str()),
                     "FIRST_MARKER");
        errors.check(bcf_update_info_string(header.get(), r, "LAST_MARKER", MarkerNameText(first.lastName).c_str()),
                     "LAST_MARKER");
        if (cohort != nullptr) overlaps.find(call, overlapped);
        int32_t alleleCount = 0, alleleNumber = 0;
        for (int s = 0; s < sampleCount; ++s) {
            const int index = call.rowOfSample[s];
            if (index < 0) {
                // The normal copies are known where the sample was called and no call of its
                // own touches the region (on X and Y, where its sex is known); otherwise
                // nothing is.
                const int normal =
                    NormalCopiesOf(sexOf[s], first.chr, first.startPosition, first.endPosition, ranges);
                const bool reference = cohort != nullptr && passed[s] && !overlapped[s] && normal > 0;
                genotype[2 * s] = reference ? bcf_gt_unphased(0) : bcf_gt_missing;
                genotype[2 * s + 1] = !reference ? bcf_gt_missing
                                      : normal == 1 ? bcf_int32_vector_end
                                                    : bcf_gt_unphased(0);
                copyNumber[s] = reference ? normal : bcf_int32_missing;
                alleleNumber += reference ? normal : 0;
                bcf_float_set_missing(lrrScore[s]);
                bcf_float_set_missing(score[s]);
                bcf_float_set_missing(pValue[s]);
                familyClass[s] = ".";
                continue;
            }
            const ResultRow& row = rows[index];
            copyNumber[s] = CopyNumberOf(row);
            const int normal =
                NormalCopiesOf(sexOf[s], row.chr, row.startPosition, row.endPosition, ranges);
            if (normal == 1 || (normal != 2 && IsHaploidCall(row))) {
                // A male's one copy of X or Y lost or repeated: one haploid alternate allele.
                genotype[2 * s] = bcf_gt_unphased(1);
                genotype[2 * s + 1] = bcf_int32_vector_end;
                alleleCount += 1;
                alleleNumber += 1;
            } else {
                // No copy left is both haplotypes deleted; one lost or one extra copy is one.
                genotype[2 * s] = bcf_gt_unphased(copyNumber[s] == 0 ? 1 : 0);
                genotype[2 * s + 1] = bcf_gt_unphased(1);
                alleleCount += copyNumber[s] == 0 ? 2 : 1;
                alleleNumber += 2;
            }
            lrrScore[s] = row.firstScore;
            score[s] = row.secondScore;
            pValue[s] = row.pValue;
            const auto known = classOf.find({row.sample, row.chr, row.firstIndex, row.lastIndex, row.type});
            familyClass[s] = known == classOf.end() ? "." : known->second.c_str();
        }
        errors.check(bcf_update_genotypes(header.get(), r, genotype.data(), 2 * sampleCount), "GT");
        errors.check(bcf_update_format_int32(header.get(), r, "CN", copyNumber.data(), sampleCount),
                     "CN");
        errors.check(bcf_update_format_float(header.get(), r, "LRRS", lrrScore.data(), sampleCount),
                     "LRRS");
        errors.check(bcf_update_format_float(header.get(), r, "SCORE", score.data(), sampleCount),
                     "SCORE");
        errors.check(bcf_update_format_float(header.get(), r, "PV", pValue.data(), sampleCount),
                     "PV");
        if (cohort != nullptr) {
            // As bcftools +fill-tags counts them: alternate alleles and all known alleles.
            const float frequency = static_cast<float>(static_cast<double>(alleleCount) / alleleNumber);
            errors.check(bcf_update_info_int32(header.get(), r, "AC", &alleleCount, 1), "AC");
            errors.check(bcf_update_info_int32(header.get(), r, "AN", &alleleNumber, 1), "AN");
            errors.check(bcf_update_info_float(header.get(), r, "AF", &frequency, 1), "AF");
        }
        if (family)
            errors.check(bcf_update_format_string(header.get(), r, "FAMILY", familyClass.data(),
                                                  sampleCount),
                         "FAMILY");
        r->rlen = first.endPosition - r->pos;
        errors.checkWrite([&] { return bcf_write(file.get(), header.get(), r); }, "record");
    }
    if (indexed) {
        // Saving the index flushes the data first: flushed here, a failure names the file
        // that was cut.
        errors.checkWrite([&] { return bgzf_flush(file->fp.bgzf); }, "flushing");
        indexErrors.checkWrite([&] { return bcf_idx_save(file.get()); }, "index");
    }
    errors.checkWrite([&] { return hts_close(file.release()) != 0 ? -1 : 0; }, "closing");
    if (staged) staged->commit();
    if (stagedIndex) stagedIndex->commit();
}

float QualOf(float pValue) {
    if (!(pValue > 0.0f)) return kMaxVcfQual;
    return std::min(kMaxVcfQual, static_cast<float>(-10.0 * std::log10(static_cast<double>(pValue))));
}

}  // namespace arraycnv
