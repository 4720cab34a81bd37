#ifndef ARRAYCNV_PIPELINE_SEX_CHROMOSOME_CALLING_H
#define ARRAYCNV_PIPELINE_SEX_CHROMOSOME_CALLING_H

#include <string>
#include <vector>

#include "pipeline/sex_check.h"
#include "hmm/hmm_calibration.h"
#include "hmm/hmm_markers.h"
#include "hmm/sex_chromosome_caller.h"
#include "store/intensity.h"

namespace arraycnv {

// What a --reference run with X (and Y) markers calls them with, besides each sample's sex.
struct SexChromosomeCalling {
    SexChromosomeCaller caller;
    HmmCalibration calibration;
    HmmMarkers autosomes;  // the store's chromosome spans, where a sample's noise is measured
    std::string xLabel;    // X or chrX, as the map labels its autosomes
    std::string yLabel;
};

// The calling of the sex check's markers, with the reference's likelihood calibration;
// autosomeLabel is one of the map's autosome labels (its prefix is taken for X and Y).
SexChromosomeCalling PlanSexChromosomeCalling(const Intensity& store, const SexCheckPlan& check,
                                              const HmmCalibration& calibration,
                                              const std::string& autosomeLabel);

// Appends the results-file lines of calls: the type the call's copy number, score 1 the LLR,
// score 2 the LLR per marker, the p-value 1 - exp(-expected null calls per scan).
void AppendSexChromosomeLines(std::string& out, const SexChromosomeCalling& calling,
                              const std::vector<SexChromosomeCall>& calls,
                              const std::string& sampleID);

}  // namespace arraycnv

#endif
