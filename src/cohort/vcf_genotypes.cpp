/*
 * Parses a CNV VCF into records with one alternate-allele count per sample. The text is read whole
 * and walked line by line; the #CHROM line fixes the sample names and so the column count that
 * every later record must match.
 */
#include "cohort/vcf_genotypes.h"

#include "cohort/vcf_file.h"
#include "store/chromosome_number.h"
#include "text_io/input_error.h"
#include "text_io/text_fields.h"

namespace arraycnv {
namespace {

// Alternate alleles of a sample field's GT (its first FORMAT field), -1 when missing.
std::int8_t AltAllelesOf(std::string_view field) {
    const std::string_view gt = field.substr(0, field.find(':'));
    std::int8_t alt = 0;
    // "0/1" gives 1 and "1/1" gives 2; a single '.' makes the whole genotype missing, so "./1"
    // gives -1.
    for (char c : gt) {
        if (c == '.') return -1;
        if (c >= '1' && c <= '9') ++alt;
    }
    return gt.empty() ? -1 : alt;
}

VcfCnvRecord ParseRecord(const std::vector<std::string_view>& f, const std::string& where) {
    VcfCnvRecord r;
    r.chrText = f[0];
    r.chr = ChromosomeNumberOfLabel(f[0]);
    std::uint64_t pos = 0;
    if (!ParseUint64(f[1], pos))
        throw InputError(where + "expected a position, got " + std::string(f[1]));
    // POS 1000 with END 1500 gives 1001 to 1500, which is 500 bases.
    r.start = static_cast<long long>(pos) + 1;
    r.id = f[2];
    // Without INFO END the end stays at POS, one below start.
    std::uint64_t end = pos;
    const std::string endText(InfoValue(f[7], "END"));
    if (!endText.empty() && !ParseUint64(endText, end))
        throw InputError(where + "INFO END is not a position");
    r.end = static_cast<long long>(end);
    r.type = std::string(InfoValue(f[7], "SVTYPE"));
    // AltAllelesOf reads the first subfield as the genotype, so GT has to come first.
    if (!f[8].starts_with("GT")) throw InputError(where + "FORMAT does not start with GT");
    for (std::size_t s = 9; s < f.size(); ++s) r.alt.push_back(AltAllelesOf(f[s]));
    return r;
}

}  // namespace

VcfCnvGenotypes ReadVcfCnvGenotypes(const std::string& path) {
    const std::string text = ReadVcfText(path);
    VcfCnvGenotypes vcf;
    bool header = false;
    long number = 0;
    std::vector<std::string_view> fields;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // line and fields are views into text; ParseRecord copies what it keeps into strings, so
        // the records outlive it.
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        // Meta and blank lines count too, so that errors name the line's true number in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.starts_with("##")) continue;
        SplitTabs(line, fields);
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (line.starts_with("#CHROM")) {
            for (std::size_t s = 9; s < fields.size(); ++s) vcf.samples.emplace_back(fields[s]);
            header = true;
            continue;
        }
        if (!header) throw InputError(where + "a record before the #CHROM line");
        // This also guarantees the nine fixed columns that ParseRecord indexes without a check.
        if (fields.size() != vcf.samples.size() + 9)
            throw InputError(where + "expected " + std::to_string(vcf.samples.size() + 9) +
                             " columns, found " + std::to_string(fields.size()));
        vcf.records.push_back(ParseRecord(fields, where));
    }
    if (!header) throw InputError("VCF " + path + " has no #CHROM line");
    return vcf;
}

}  // namespace arraycnv
