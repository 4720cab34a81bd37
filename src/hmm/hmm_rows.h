#ifndef ARRAYCNV_HMM_HMM_ROWS_H
#define ARRAYCNV_HMM_HMM_ROWS_H

#include <string>
#include <vector>

#include "detect/chromosome_calling.h"
#include "hmm/likelihood_caller.h"
#include "store/intensity.h"

namespace arraycnv {

// The rows the results writer reports of a sample's chromosome calls (slot c: chromosome c;
// homozygous, then one-copy deletions, then duplications), as candidates for the likelihood
// caller.
std::vector<MarkerSpan> ReportedSpans(const std::vector<ChromosomeCalls>& calls);

// Appends the results-file lines of the likelihood caller's calls: score 1 the LLR, score 2
// the LLR per marker, the p-value 1 - exp(-expected null calls per genome).
void AppendHmmResultLines(std::string& out, const std::vector<HmmCall>& calls,
                          const std::string& sampleID, const Intensity& store);

}  // namespace arraycnv

#endif
