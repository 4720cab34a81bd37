#ifndef ARRAYCNV_BUILDER_FOLDER_REFERENCE_CACHE_H
#define ARRAYCNV_BUILDER_FOLDER_REFERENCE_CACHE_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "containers/matrix.h"
#include "reference_folder/likelihood_tables.h"
#include "text_io/checksum.h"
#include "store/genotypes.h"
#include "store/intensity.h"

namespace arraycnv {

// Reference data a run loads besides what the store itself holds. The p-value tables are
// small and differ between runs of one reference (plain, --refine, -pdel/-pdup), so they are
// always read from their files; the rest can come from the reference image.
struct LoadedTables {
    Matrix<float> pDelTable;
    Matrix<float> pDupTable;
    ChromosomeGenotypes genotypes = ChromosomeGenotypes(kClassicAutosomes + 1);
    Vector<float> populationBAF;  // derived from the genotypes; empty until computed
    // From an image: size and checksum of each source when the image was written, in the
    // order of ReferenceSources, for a check against the reference folder's manifest.
    std::vector<ContentDigest> sourceDigests;
    int panelMarkers = -1;  // map markers the training genotype file has a line for
    // The likelihood caller's per-run tables, whose frequencies the mosaic caller reads too;
    // empty until made, and from an image without them.
    LikelihoodTables likelihood;
};

// The source files of a reference image, in a fixed order: marker map, the four model
// tables, training genotypes.
std::vector<std::string> ReferenceSources(const std::string& mapPath, const std::string& configDir,
                                          const std::string& genotypePath);

// Identity of the sources without reading them: the image format version, then each
// source's absolute path, size, modification time, device and inode. Empty when a source is
// not a regular file that can be examined (the readers then report it).
std::optional<std::string> ReferenceKey(const std::vector<std::string>& sources);

// Image file for these sources inside cacheDir: one per reference, named after the
// sources' absolute paths, so that references sharing one folder keep apart.
std::string CachePath(const std::string& cacheDir, const std::vector<std::string>& sources);

// Removes image temporaries in cacheDir (".tmp.<host>-<process id>" after an image name)
// whose process, one of this host, no longer runs: what a run killed while writing an image
// left behind.
void RemoveStaleImageTemporaries(const std::string& cacheDir);

// Maps the image at path and points the store's marker map and model tables and the tables'
// panel, population frequencies and likelihood tables (when it holds them) at it, when it is a
// regular file holding exactly `key` whose layout checks out for the store's autosome count (set by
// InitialIntensity); the p-value tables are left alone. False otherwise (missing, stale, foreign,
// damaged or not a regular file), leaving everything for the readers to fill.
bool LoadReferenceCache(const std::string& path, const std::string& key, Intensity& store,
                        LoadedTables& tables);

// Writes the loaded reference to path (tables.likelihood with it when made for the store's
// markers), streamed through a temporary file that is renamed over path when complete, with the
// size and checksum of each source (taken from `known`, the digests the readers made, where it
// lists the source; else read again). False (and nothing left behind) when the location cannot be
// written, the sources no longer hold `key`, or memory runs short: the image is only a speed-up.
bool WriteReferenceCache(const std::string& path, const std::string& key,
                         const std::vector<std::string>& sources,
                         const std::vector<std::pair<std::string, ContentDigest>>& known,
                         const Intensity& store, const LoadedTables& tables);

}  // namespace arraycnv

#endif
