#ifndef ARRAYCNV_SIMULATE_COHORT_VCF_H
#define ARRAYCNV_SIMULATE_COHORT_VCF_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/marker_map.h"
#include "model/sample_signal.h"
#include "simulate/intensity_writer.h"
#include "store/sex_chromosome_map.h"
#include "vcf/hts_handles.h"

namespace arraycnv {

// A simulated cohort as one multi-sample VCF, the form biobanks keep their
// arrays in. Each record holds every sample, so the samples are kept as they
// are simulated and the file is written after the last: memory grows with
// samples x markers (9 bytes each).
class CohortVcf {
public:
    // Records for map's markers in map order, then for sexMarkers' (X before Y)
    // when given.
    CohortVcf(const MarkerMap& map, const SexChromosomeMarkers* sexMarkers);

    // Adds the next sample: its signals at the map's markers and, when the cohort
    // has X and Y markers, at those (sexChromosomes), and per map marker its
    // count of B alleles (kUnknownGenotype where the simulation gives none).
    // Values are kept as the caller reads them from the sample's intensity file
    // (SignalAsRead).
    void add(const std::string& id, const std::vector<float>& baf, const std::vector<float>& lrr,
             const std::vector<std::int8_t>& bAlleles,
             const SexChromosomeSignals* sexChromosomes = nullptr);

    // Writes the cohort to path: BCF when it ends in ".bcf", bgzipped VCF for
    // ".vcf.gz", plain VCF otherwise, with a CSI index (path.csi) beside the
    // first two. Contigs are the map's autosome labels then X and Y, each as long
    // as its last marker's position. A record per marker: ID its name, REF A and
    // ALT G, FORMAT GT (0/0, 0/1, 1/1 from the B-allele count, ./. where unknown,
    // on copy-number probes and on X and Y), BAF and LRR (missing for NaN).
    // Written as path.partial (and path.csi.partial), renamed when whole. Throws
    // InputError naming the file when it cannot be written.
    void write(const std::string& path) const;

private:
    // A contig of the file: its name, its records' markers [first, end) among the map's
    // markers followed by the X and Y markers, and its length (its last marker's position).
    struct Contig {
        std::string name;
        int first = 0;
        int end = 0;
        int length = 0;
    };
    std::vector<Contig> contigs() const;
    // The header of contigs and the samples; null when htslib refuses it.
    VcfHeaderPtr header(const std::vector<Contig>& contigs) const;
    // Writes a record per marker of contigs; false when htslib fails.
    bool writeRecords(htsFile* file, bcf_hdr_t* header, const std::vector<Contig>& contigs) const;

    const MarkerMap& map_;
    const SexChromosomeMarkers* sexMarkers_;
    std::vector<std::string> ids_;
    std::vector<std::vector<float>> baf_,
        lrr_;                                         // per sample: map markers, then X and Y
    std::vector<std::vector<std::int8_t>> bAlleles_;  // per sample: map markers
};

// True when path names a file CohortVcf writes: it ends in ".bcf", ".vcf.gz" or
// ".vcf".
bool IsCohortVcfName(const std::string& path);

}  // namespace arraycnv

#endif
