#ifndef ARRAYCNV_STORE_REFERENCE_CACHE_H
#define ARRAYCNV_STORE_REFERENCE_CACHE_H

#include <optional>
#include <string>
#include <vector>

#include "containers/matrix.h"
#include "store/genotypes.h"
#include "store/intensity.h"

namespace arraycnv {

// Reference data a run loads besides what the store itself holds.
struct LoadedTables {
    Matrix<float> pDelTable;
    Matrix<float> pDupTable;
    ChromosomeGenotypes genotypes;
    Vector<float> populationBAF;  // derived from the genotypes; empty until computed
};

// The source files of a reference, in a fixed order: marker map, the four model tables,
// p.Del, p.Dup, training genotypes.
std::vector<std::string> ReferenceSources(const std::string& mapPath, const std::string& configDir,
                                          const std::string& pDelPath, const std::string& pDupPath,
                                          const std::string& genotypePath);

// Identity of the sources: path, size, modification time and content checksum of each, and
// the cache format version. Empty when a source cannot be examined (the readers then report it).
std::optional<std::string> ReferenceKey(const std::vector<std::string>& sources);

// Cache file for these sources inside cacheDir (one file per set of source paths).
std::string CachePath(const std::string& cacheDir, const std::vector<std::string>& sources);

// Fills the store's marker map and model tables and the tables from the cache file when it
// holds exactly `key` and its contents check out; false otherwise (missing, stale, foreign or
// corrupt), leaving everything for the readers to fill.
bool LoadReferenceCache(const std::string& path, const std::string& key, Intensity& store,
                        LoadedTables& tables);

// Writes the loaded reference to path (through a temporary file and a rename). Returns false
// when the location cannot be written: the cache is only a speed-up.
bool WriteReferenceCache(const std::string& path, const std::string& key, const Intensity& store,
                         const LoadedTables& tables);

}  // namespace arraycnv

#endif
