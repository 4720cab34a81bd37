#ifndef ARRAYCNV_HMM_LIKELIHOOD_SETUP_H
#define ARRAYCNV_HMM_LIKELIHOOD_SETUP_H

#include <cstdint>
#include <vector>

#include "hmm/likelihood_caller.h"
#include "reference_folder/likelihood_tables.h"
#include "store/intensity.h"

namespace arraycnv {

// A digest of the likelihood model's constants that a reference's tables are made of: the
// log transition matrices of entry scale 1 at a spread of distances and MarkerFrequency on
// probe values. Tables kept by a build whose model differs carry another digest.
std::uint64_t LikelihoodModelDigest();

// The likelihood caller's tables (entry scale 1) for the store's markers with the marker
// map's PFB column pfb (ReadMapFrequencies), owned.
LikelihoodTables MakeLikelihoodTables(const Intensity& store, const std::vector<double>& pfb);

// The likelihood caller's reference of the store's markers over tables made by
// MakeLikelihoodTables for them (or kept from it), which must outlive it: nothing is copied
// but the classes' frequencies.
LikelihoodReference LikelihoodReferenceOver(const Intensity& store, const LikelihoodTables& tables);

}  // namespace arraycnv

#endif
