#ifndef ARRAYCNV_COHORT_GENE_TABLE_H
#define ARRAYCNV_COHORT_GENE_TABLE_H

#include <string>
#include <vector>

#include "cohort/interval_index.h"

namespace arraycnv {

// A named stretch of a chromosome: 0-based start, end past its last base.
struct NamedInterval {
    std::string name;
    int chr = 0;
    long long begin = 0;
    long long end = 0;
};

// The genes (or regions) of a user's table and, from a GTF or GFF3, their exons, each set
// with an index for lookups by overlap.
struct GeneTable {
    std::vector<NamedInterval> genes;
    std::vector<NamedInterval> exons;   // distinct intervals; none from a BED
    std::vector<long long> nameLength;  // per gene: bases of all rows of its name on its chromosome
    bool hasExons = false;              // read from a GTF or GFF3
    IntervalIndex geneIndex;            // ids index genes
    IntervalIndex exonIndex;            // ids index exons
};

// Reads a gene or region table: a GTF or GFF3 when its name ends .gtf, .gff or .gff3, else
// a BED with a name column. From a GTF or GFF3 the rows of feature "gene" are the genes,
// named by gene_name, Name, gene_id or ID (the first the attributes give), and the rows of
// feature "exon" the exons. Rows of contigs a results file cannot name are skipped. Throws
// InputError naming the file (and line) when it cannot be read, a row is malformed, a GTF
// or GFF3 has no gene row, or two BED rows of one name overlap (their bases would count
// twice in the share covered).
GeneTable ReadGeneTable(const std::string& path);

}  // namespace arraycnv

#endif
