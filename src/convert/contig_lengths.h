#ifndef ARRAYCNV_CONVERT_CONTIG_LENGTHS_H
#define ARRAYCNV_CONVERT_CONTIG_LENGTHS_H

#include <optional>
#include <vector>

#include "reference_folder/reference_manifest.h"

namespace arraycnv {

// The lengths of chromosomes contigs (store/chromosome_number.h) in the genome FASTA the
// reference folder was built from: its manifest's options name the FASTA (--genome), and the
// faidx index the builder made beside it (FASTA.fai) gives each length, of the sequence N or
// chrN (X or chrX, Y or chrY). lastPositions holds the last position each contig must reach
// (its last marker or call). Nothing when the manifest names no FASTA, the index is not
// there, or it lacks a contig or ends one before that position (the FASTA of another build). Throws
// InputError naming the index and line on a line without a sequence name and a length.
std::optional<std::vector<long long>> GenomeContigLengths(
    const std::optional<ReferenceManifest>& manifest, const std::vector<int>& contigs,
    const std::vector<long long>& lastPositions);

}  // namespace arraycnv

#endif
