/*
 * Joins the X and Y markers beside a map with the ranges from the folder's manifest, and checks
 * the marker file against that manifest.
 */
#include "reference_folder/sex_chromosome_reference.h"

#include <filesystem>

#include "reference_folder/reference_manifest.h"

namespace arraycnv {

std::optional<SexChromosomeReference> LoadSexChromosomeReference(const std::string& mapPath) {
    const std::string path = SexChromosomeMapPath(mapPath);
    // Tested first, so a map without this file returns before the manifest is read.
    if (!std::filesystem::exists(path)) return std::nullopt;
    const std::string folder = FolderOf(mapPath);
    const std::optional<ReferenceManifest> manifest = ReadReferenceManifest(folder);
    SexChromosomeReference reference;
    reference.pseudoautosomal = PseudoautosomalRangesOf(manifest);
    ContentDigest digest;
    reference.markers = ReadSexChromosomeMap(path, &digest);
    // The manifest lists bare file names, so the folder part is dropped for the lookup.
    if (manifest)
        CheckManifestDigest(folder, *manifest, std::filesystem::path(path).filename().string(),
                            digest);
    return reference;
}

}  // namespace arraycnv
