/*
 * Renders genotyped regions as VCF text and as a BED table. CohortVcfText puts the fixed header,
 * the contigs and the column row before one RecordLine per region, which in turn joins a
 * SampleField per sample. Genotype, sample filter and allele counts all rest on AltAlleles, so
 * they agree with one another. Both outputs name a region by its place in the list, so they must
 * be given the same regions in the same order for the names to match.
 */
#include "cohort/cohort_vcf.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "store/chromosome_name.h"

namespace arraycnv {
namespace {

// Every INFO, FORMAT and sample filter name that RecordLine and SampleField write is declared
// here, so a field added there needs its line here.
constexpr const char* kHeader =
    "##fileformat=VCFv4.2\n"
    "##source=arraycnv-cohort vcf\n"
    "##ALT=<ID=DEL,Description=\"Deletion\">\n"
    "##ALT=<ID=DUP,Description=\"Duplication\">\n"
    "##INFO=<ID=SVTYPE,Number=1,Type=String,Description=\"Type of structural variant\">\n"
    "##INFO=<ID=END,Number=1,Type=Integer,Description=\"End position of the variant: the median of "
    "its calls' ends\">\n"
    "##INFO=<ID=SVLEN,Number=1,Type=Integer,Description=\"Difference in length between REF and ALT "
    "alleles\">\n"
    "##INFO=<ID=IMPRECISE,Number=0,Type=Flag,Description=\"Imprecise structural variation\">\n"
    "##INFO=<ID=NMARKERS,Number=1,Type=Integer,Description=\"Markers of the reference map in the "
    "region\">\n"
    "##INFO=<ID=CALLS,Number=1,Type=Integer,Description=\"Samples whose call made the region\">\n"
    "##INFO=<ID=UNCALLED,Number=1,Type=Integer,Description=\"Carriers by genotype without a call "
    "of the region\">\n"
    "##INFO=<ID=AC,Number=A,Type=Integer,Description=\"Allele count in genotypes\">\n"
    "##INFO=<ID=AN,Number=1,Type=Integer,Description=\"Total number of alleles in called "
    "genotypes\">\n"
    "##INFO=<ID=AF,Number=A,Type=Float,Description=\"Allele frequency\">\n"
    "##FILTER=<ID=Uncalled,Description=\"Sample genotype: a carrier by its signal without a call "
    "of the region\">\n"
    "##FILTER=<ID=Unconfirmed,Description=\"Sample genotype: a call of the region its signal does "
    "not carry\">\n"
    "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
    "##FORMAT=<ID=CN,Number=1,Type=Integer,Description=\"Copy number\">\n"
    "##FORMAT=<ID=GQ,Number=1,Type=Integer,Description=\"Genotype quality: phred of the posterior "
    "that CN is wrong\">\n"
    "##FORMAT=<ID=FT,Number=1,Type=String,Description=\"Sample genotype filter\">\n"
    "##FORMAT=<ID=LRRM,Number=1,Type=Float,Description=\"Mean normalised LRR over the region's "
    "markers\">\n"
    "##FORMAT=<ID=HETS,Number=1,Type=Float,Description=\"Share of heterozygous BAF at informative "
    "markers\">\n";

// NaN becomes ".", the VCF sign for a missing value. The format must take exactly one double.
std::string Fixed(double value, const char* format) {
    if (std::isnan(value)) return ".";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string GenotypeText(const SampleGenotype& g, bool loss) {
    // A missing genotype still shows the ploidy: one dot for a haploid sample, two for a diploid
    // one.
    if (!g.genotyped) return g.haploid ? "." : "./.";
    const int alt = AltAlleles(loss, g.copies, g.haploid);
    if (g.haploid) return alt ? "1" : "0";
    // In a diploid sample a loss with 1 copy is 0/1 and with 0 copies 1/1; a gain with 3 copies is
    // 0/1 and with 4 or more 1/1.
    return alt == 0 ? "0/0" : alt == 1 ? "0/1" : "1/1";
}

std::string SampleField(const SampleGenotype& g, bool loss) {
    std::string field = GenotypeText(g, loss);
    // VCF lets trailing sample fields be dropped, so a missing genotype stands alone.
    if (!g.genotyped) return field;
    const bool carrier = AltAlleles(loss, g.copies, g.haploid) > 0;
    // PASS means that signal and call agree, be it on a carrier or on a non-carrier.
    const char* filter = carrier && !g.called   ? "Uncalled"
                         : !carrier && g.called ? "Unconfirmed"
                                                : "PASS";
    // The order must be that of the FORMAT column in RecordLine, GT:CN:GQ:FT:LRRM:HETS. A negative
    // quality stands for none and is written as a dot.
    field += ':' + std::to_string(g.copies) + ':' +
             (g.quality < 0 ? std::string(".") : std::to_string(g.quality)) + ':' + filter + ':' +
             Fixed(g.meanLrr, "%.3f") + ':' + Fixed(g.heterozygousShare, "%.3f");
    return field;
}

std::string RegionName(const GenotypedRegion& r, std::size_t index) {
    // Losses and gains share one numbering, so a deletion followed by a duplication gives DEL_1
    // and DUP_2.
    return std::string(r.region->loss ? "DEL_" : "DUP_") + std::to_string(index + 1);
}

std::string RecordLine(const GenotypedRegion& r, std::size_t index) {
    const CnvRegion& region = *r.region;
    int ac = 0, an = 0, calls = 0, uncalled = 0;
    std::string samples;
    for (const SampleGenotype& g : r.samples) {
        // Counted before the genotype check below, so CALLS includes samples whose genotype is
        // missing, while AC, AN and UNCALLED leave them out.
        calls += g.called;
        samples += '\t' + SampleField(g, region.loss);
        if (!g.genotyped) continue;
        const int alt = AltAlleles(region.loss, g.copies, g.haploid);
        ac += alt;
        // Three diploid samples and one haploid sample give AN = 7.
        an += g.haploid ? 1 : 2;
        uncalled += alt > 0 && !g.called;
    }
    // VCF places a symbolic allele at the base before the event, so for a region from 1001 to 2000
    // POS is 1000, and SVLEN is -1000 for a deletion or 1000 for a duplication.
    const long long pos = region.start - 1;
    const long long svlen = region.loss ? pos - region.end : region.end - pos;
    std::string line = ChromosomeName(region.chr) + '\t' + std::to_string(pos) + '\t' +
                       RegionName(r, index) + "\tN\t" + (region.loss ? "<DEL>" : "<DUP>") +
                       "\t.\tPASS\tSVTYPE=" + (region.loss ? "DEL" : "DUP") +
                       ";END=" + std::to_string(region.end) + ";SVLEN=" + std::to_string(svlen) +
                       ";IMPRECISE;NMARKERS=" + std::to_string(r.markers) +
                       ";CALLS=" + std::to_string(calls) + ";UNCALLED=" + std::to_string(uncalled) +
                       ";AC=" + std::to_string(ac) + ";AN=" + std::to_string(an) + ";AF=" +
                       (an == 0 ? std::string(".") : Fixed(static_cast<double>(ac) / an, "%.6g")) +
                       "\tGT:CN:GQ:FT:LRRM:HETS" + samples + '\n';
    return line;
}

}  // namespace

int AltAlleles(bool loss, int copies, bool haploid) {
    const int normal = haploid ? 1 : 2;
    // A copy number changed against the region's direction comes out negative and counts as 0, as
    // with 3 copies in a loss region. Above the ploidy it is capped: 5 copies in a diploid gain
    // are 3 extra, but 2 alternate alleles.
    const int alt = loss ? normal - copies : copies - normal;
    return alt < 0 ? 0 : alt > normal ? normal : alt;
}

std::string CohortVcfText(const std::vector<GenotypedRegion>& regions,
                          const std::vector<std::string>& sampleIds) {
    std::string text = kHeader;
    // The set lists each chromosome once, in order of its number, whatever the order of the
    // regions.
    std::set<int> contigs;
    for (const GenotypedRegion& r : regions) contigs.insert(r.region->chr);
    for (int chr : contigs) text += "##contig=<ID=" + ChromosomeName(chr) + ">\n";
    text += "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT";
    // The columns take their names from sampleIds alone, so each region's samples must be in that
    // same order and number.
    for (const std::string& id : sampleIds) text += '\t' + id;
    text += '\n';
    for (std::size_t i = 0; i < regions.size(); ++i) text += RecordLine(regions[i], i);
    return text;
}

std::string RegionsBedText(const std::vector<GenotypedRegion>& regions) {
    std::string text = "#chrom\tstart\tend\tname\tcalls\tspan_start\tspan_end\n";
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const CnvRegion& region = *regions[i].region;
        // BED starts count from 0 and ends are exclusive, so 1 is taken off both starts and the
        // ends stay as they are.
        text += ChromosomeName(region.chr) + '\t' + std::to_string(region.start - 1) + '\t' +
                std::to_string(region.end) + '\t' + RegionName(regions[i], i) + '\t' +
                std::to_string(region.members.size()) + '\t' +
                std::to_string(region.spanStart - 1) + '\t' + std::to_string(region.spanEnd) + '\n';
    }
    return text;
}

}  // namespace arraycnv
