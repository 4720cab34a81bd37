#ifndef ARRAYCNV_REFERENCE_FOLDER_SEX_CHROMOSOME_REFERENCE_H
#define ARRAYCNV_REFERENCE_FOLDER_SEX_CHROMOSOME_REFERENCE_H

#include <optional>
#include <string>
#include <vector>

#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// A reference's X and Y: the markers kept beside its map and the pseudo-autosomal ranges of X.
struct SexChromosomeReference {
    SexChromosomeMarkers markers;
    std::vector<PositionRange> pseudoautosomal;
};

// The one loader of "X/Y beside the map", for every tool that reads a map: the markers of
// SexChromosomeMapPath(mapPath) and the pseudo-autosomal ranges its folder's manifest records
// (GRCh37's when the folder has no manifest or the manifest no ranges). When the folder has a
// manifest, the file's size and checksum, taken as it is read, must be those the manifest
// records. nullopt when the file does not exist (a reference without X and Y). Throws
// InputError as ReadSexChromosomeMap, ReadReferenceManifest and CheckManifestDigest.
std::optional<SexChromosomeReference> LoadSexChromosomeReference(const std::string& mapPath);

}  // namespace arraycnv

#endif
