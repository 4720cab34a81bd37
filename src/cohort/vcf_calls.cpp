/*
 * Reads a CNV VCF into calls in two forms: one per record, and one per sample that carries the
 * record's variant. Header lines are kept as text and give the sample names, so #CHROM must come
 * before the records. RecordCall reads the columns shared by all samples, then CarrierCopies reads
 * each sample's column to decide whether a carrier is copied from the record. A malformed record
 * ends the reading with an InputError naming its line.
 */
#include "cohort/vcf_calls.h"

#include <cmath>
#include <limits>

#include "cohort/vcf_file.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

Call RecordCall(const std::vector<std::string_view>& f, const std::string& where) {
    Call c;
    c.chrLabel = f[0];
    c.chr = ChromosomeNumberOfLabel(f[0]);
    if (c.chr == 0)
        throw InputError(where + "contig " + std::string(f[0]) + " is no chromosome N, X or Y");
    std::uint64_t pos = 0, end = 0;
    // A missing POS or END fails to parse and is refused here too.
    if (!ParseUint64(f[1], pos) || !ParseUint64(InfoValue(f[7], "END"), end) || end <= pos)
        throw InputError(where + "expected POS and an INFO END past it");
    // POS is the base before the variant, so POS 100 and END 200 become the call 101 to 200, 100
    // bases long.
    c.start = static_cast<long long>(pos) + 1;
    c.end = static_cast<long long>(end);
    std::string_view type = InfoValue(f[7], "SVTYPE");
    // Without SVTYPE the symbolic ALT allele tells the type; anything else leaves it empty and is
    // refused below.
    if (type.empty()) type = f[4] == "<DEL>" ? "DEL" : f[4] == "<DUP>" ? "DUP" : "";
    if (type != "DEL" && type != "DUP")
        throw InputError(where + "a record of neither a DEL nor a DUP");
    c.type = type;
    // A nominal number for the record as a whole; each carrier gets its own from its genotype.
    c.copies = type == "DEL" ? 1 : 3;
    ParseInt(InfoValue(f[7], "NMARKERS"), c.markers);
    double qual = std::numeric_limits<double>::quiet_NaN();
    // A QUAL of "." does not parse; setting NaN again discards whatever the failed attempt left in
    // qual.
    if (!ParseDouble(f[5], qual)) qual = std::numeric_limits<double>::quiet_NaN();
    c.score = c.qual = qual;
    c.p = std::numeric_limits<double>::quiet_NaN();
    return c;
}

void SplitColons(std::string_view text, std::vector<std::string_view>& parts) {
    parts.clear();
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(':', at);
        // Even an empty text gives one part, so callers may read the first without a check.
        parts.push_back(
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return;
        at = end + 1;
    }
}

// The sample's copy number at a record: 2 (no call) when its GT holds no alternate allele.
int CarrierCopies(std::string_view field, const std::vector<std::string_view>& format, bool loss) {
    int alt = 0;
    std::vector<std::string_view> values;
    SplitColons(field, values);
    // Counts alternate alleles: 0/1 gives 1, 1/1 gives 2, and 0/0 or ./. gives 0.
    for (char c : values[0]) alt += c >= '1' && c <= '9';
    if (alt == 0) return 2;
    // Starts at 1 because GT comes first in FORMAT. The shorter length bounds the loop, as a
    // sample may leave off trailing values.
    for (std::size_t k = 1; k < format.size() && k < values.size(); ++k) {
        int copies = 0;
        if (format[k] == "CN" && ParseInt(values[k], copies)) return copies;
    }
    // Without a readable CN each alternate allele counts as one copy lost or gained: 1/1 is 0
    // copies for a loss and 4 for a gain.
    return loss ? 2 - alt : 2 + alt;
}

}  // namespace

bool IsVcfPath(const std::string& path) {
    return path.ends_with(".vcf") || path.ends_with(".vcf.gz");
}

VcfCalls ReadVcfCalls(const std::string& path) {
    const std::string text = ReadVcfText(path);
    VcfCalls vcf;
    std::vector<std::string> samples;
    std::vector<std::string_view> fields, format;
    long number = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // The last line may lack its line break.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.starts_with("#")) {
            vcf.header += std::string(line) + '\n';
            SplitTabs(line, fields);
            if (line.starts_with("#CHROM"))
                for (std::size_t s = 9; s < fields.size(); ++s) samples.emplace_back(fields[s]);
            continue;
        }
        const std::string where = path + ":" + std::to_string(number) + ": ";
        SplitTabs(line, fields);
        if (vcf.header.find("#CHROM") == std::string::npos)
            throw InputError(where + "a record before the #CHROM line");
        // Eight fixed columns, and with samples also FORMAT and one column each: 3 samples make
        // 12.
        if (fields.size() != (samples.empty() ? 8u : samples.size() + 9))
            throw InputError(where + "expected " +
                             std::to_string(samples.empty() ? 8 : samples.size() + 9) +
                             " columns as the header, found " + std::to_string(fields.size()));
        Call record = RecordCall(fields, where);
        record.text = line;
        record.line = number;
        if (!samples.empty()) SplitColons(fields[8], format);
        for (std::size_t s = 0; s < samples.size(); ++s) {
            const int copies = CarrierCopies(fields[9 + s], format, IsLossCall(record));
            // A CN of 2 also ends here, even where GT names an alternate allele.
            if (copies == 2) continue;
            Call carrier = record;
            carrier.sample = samples[s];
            carrier.copies = copies;
            vcf.carriers.push_back(std::move(carrier));
        }
        // Moved last, since the carriers above are copied from it. A record that no sample carries
        // is kept as well.
        vcf.records.push_back(std::move(record));
    }
    // Catches a file without records, which the check inside the loop never sees.
    if (vcf.header.find("#CHROM") == std::string::npos)
        throw InputError("VCF " + path + " has no #CHROM line");
    return vcf;
}

}  // namespace arraycnv
