#ifndef ARRAYCNV_COHORT_ANNOTATE_COMMAND_H
#define ARRAYCNV_COHORT_ANNOTATE_COMMAND_H

#include <string>
#include <vector>

#include "cohort/gene_table.h"

namespace arraycnv {

// What a stretch [begin, end) of chromosome chr meets in a gene table.
struct Annotation {
    std::string genes;   // names of the genes it overlaps, by start, comma-separated; "." for none
    std::string shares;  // per gene, the share of its bases the stretch covers (3 decimals)
    std::string exons;   // exons it overlaps; "." when the table has no exons
};

// Annotates one stretch; a name of several rows counts once, its share over all its rows.
Annotation Annotate(const GeneTable& table, int chr, long long begin, long long end);

// Help text of `annotate`.
std::string AnnotateUsage();

// Runs `annotate` (args[0] is "annotate"); returns the exit status.
int RunAnnotateCommand(const std::vector<std::string>& args);

}  // namespace arraycnv

#endif
