#ifndef ARRAYCNV_BUILDER_GENOME_FASTA_H
#define ARRAYCNV_BUILDER_GENOME_FASTA_H

#include <string>

#include "builder/gc_bins.h"

struct faidx_t;

namespace arraycnv {

// A genome FASTA read through its faidx index: plain or bgzipped, the .fai (and .gzi) made
// beside it when absent. Chromosome c is the sequence named "c" or "chrc".
class GenomeFasta {
public:
    // Opens and indexes path. Throws InputError naming the file when it cannot be opened or
    // indexed (a compressed FASTA must be bgzipped, not gzipped).
    explicit GenomeFasta(const std::string& path);
    ~GenomeFasta();
    GenomeFasta(const GenomeFasta&) = delete;
    GenomeFasta& operator=(const GenomeFasta&) = delete;

    // The sequence name of chromosome c; throws InputError naming the file and both names
    // tried when the FASTA has neither.
    std::string SequenceName(int chr) const;

    // Base composition of chromosome c in bins. Throws InputError when it cannot be read.
    ChromosomeGcBins Bins(int chr) const;

private:
    std::string path_;
    faidx_t* index_ = nullptr;
};

}  // namespace arraycnv

#endif
