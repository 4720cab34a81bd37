#ifndef ARRAYCNV_SIMULATE_COHORT_VCF_H
#define ARRAYCNV_SIMULATE_COHORT_VCF_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/marker_map.h"
#include "model/sample_signal.h"
#include "simulate/intensity_writer.h"
#include "reference_folder/sex_chromosome_map.h"
#include "vcf/hts_handles.h"

namespace arraycnv {

// A simulated cohort as one multi-sample VCF, the form biobanks keep their arrays in. Each
// record holds every sample, so the samples are kept as they are simulated and the file is
// written after the last. They are kept in an anonymous temporary file (9 bytes per sample
// and marker, in the system's temporary folder), read back a block of markers at a time, so
// that memory stays a few tens of megabytes whatever the cohort.
class CohortVcf {
public:
    // Records for map's markers in map order, then for sexMarkers' (X before Y)
    // when given.
    // blockBytes: the memory for values read back at a time. Throws InputError when the
    // temporary file cannot be made.
    CohortVcf(const MarkerMap& map, const SexChromosomeMarkers* sexMarkers,
              std::size_t blockBytes = std::size_t{32} << 20);

    // Adds the next sample: its signals at the map's markers and, when the cohort
    // has X and Y markers, at those (sexChromosomes), and per map marker its
    // count of B alleles (kUnknownGenotype where the simulation gives none), or its phased
    // genotype (a code from kPhasedGenotype on, PhaseGenotypes).
    // Values are kept as the caller reads them from the sample's intensity file
    // (SignalAsRead); X and Y values not given are missing. Throws InputError when the
    // temporary file cannot be written.
    void add(const std::string& id, const std::vector<float>& baf, const std::vector<float>& lrr,
             const std::vector<std::int8_t>& bAlleles,
             const SexChromosomeSignals* sexChromosomes = nullptr);

    // Writes the cohort to path: BCF when it ends in ".bcf", bgzipped VCF for
    // ".vcf.gz", plain VCF otherwise, with a CSI index (path.csi) beside the
    // first two. Contigs are the map's autosome labels then X and Y, each as long
    // as its last marker's position. A record per marker: ID its name, REF A and
    // ALT G, FORMAT GT (0/0, 0/1, 1/1 from the B-allele count, first|second from a
    // phased code, ./. where unknown, on copy-number probes and on X and Y), BAF and LRR
    // (missing for NaN).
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
    // The samples' values of markers [first, first + count), read back from the kept rows.
    struct Block {
        int first = 0;
        int count = 0;
        std::vector<float> baf, lrr;        // sample k's marker first + i at k * count + i
        std::vector<std::int8_t> bAlleles;  // the same, for the map's markers of the block
    };
    // Reads the block of markers that starts at first; false on a read error.
    bool readBlock(int first, Block& block) const;
    // Writes a record per marker of contigs; false when htslib or reading back fails.
    bool writeRecords(htsFile* file, bcf_hdr_t* header, const std::vector<Contig>& contigs) const;

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    const MarkerMap& map_;
    const SexChromosomeMarkers* sexMarkers_;
    int markers_;  // the map's markers, then X and Y
    std::size_t blockBytes_;
    std::vector<std::string> ids_;
    // One row per sample: BAF of every marker, LRR of every marker, the map markers' B-allele
    // counts.
    std::unique_ptr<std::FILE, FileCloser> rows_;
};

// True when path names a file CohortVcf writes: it ends in ".bcf", ".vcf.gz" or
// ".vcf".
bool IsCohortVcfName(const std::string& path);

}  // namespace arraycnv

#endif
