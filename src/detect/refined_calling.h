#ifndef ARRAYCNV_DETECT_REFINED_CALLING_H
#define ARRAYCNV_DETECT_REFINED_CALLING_H

#include "containers/vector.h"
#include "detect/chromosome_calling.h"

namespace arraycnv {

// The calls of the refine mode: the three detectors (CallChromosome), then the boundary
// stage and the single-marker test on each table. Only rows the results writer reports
// remain; with the same arguments as CallChromosome, so it can stand in for it.
ChromosomeCalls CallChromosomeRefined(const Vector<float>& lrr, const Vector<float>& baf,
                                      int minLen, const ChromosomeReference& ref);

}  // namespace arraycnv

#endif
