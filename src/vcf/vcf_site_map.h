#ifndef ARRAYCNV_VCF_VCF_SITE_MAP_H
#define ARRAYCNV_VCF_VCF_SITE_MAP_H

#include <string>

namespace arraycnv {

// Where the frequencies of a map made from a cohort VCF came from, per record.
struct VcfSiteMapSummary {
    int samples = 0;
    long long records = 0;
    long long fromGenotypes = 0;  // called genotypes (FORMAT/GT) in at least one sample
    long long fromBaf = 0;        // no called genotype: the mean of the samples' BAF
    long long unknown = 0;        // neither: frequency unknown (-1)
    long long probes = 0;         // copy-number probes (names cn*): 2, no B allele
    long long unnamed = 0;        // records with ID "." named CHROM:POS
};

// Writes the sites of a cohort VCF or BCF (plain or bgzipped) as a marker map text file at
// mapPath: a header "Name\tChr\tPosition\tPFB", then one line per record in file order with
// its name (RecordMarkerName: the ID, or CHROM:POS), CHROM as the file spells it, POS and
// the population frequency of the allele BAF measures: from the called genotypes of all
// samples (CohortBAlleleFrequency, which takes the direction of BAF from the data), else the
// mean of the finite FORMAT/<bafTag> values, else unknown; 2 for a copy-number probe. The
// frequencies are written with the fewest digits that read back to the same double. The
// file is one pass over the VCF; memory is one record. progress: a bar on standard error.
// Throws InputError naming the VCF (and the record, CHROM:POS, at fault) when it cannot be
// opened, is not VCF or BCF, has no samples, declares neither FORMAT/GT nor a Float
// FORMAT/<bafTag>, holds a malformed record or an ID with white space or longer than a marker
// name may be; or naming mapPath when that cannot be written.
VcfSiteMapSummary WriteVcfSiteMap(const std::string& vcfPath, const std::string& mapPath,
                                  const std::string& bafTag, bool progress);

}  // namespace arraycnv

#endif
