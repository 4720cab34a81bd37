#ifndef ARRAYCNV_BUILDER_FOLDER_FOLDER_PLATFORMS_H
#define ARRAYCNV_BUILDER_FOLDER_FOLDER_PLATFORMS_H

#include <optional>
#include <string>
#include <vector>

#include "reference_folder/reference_manifest.h"

namespace arraycnv {

// A folder holds one manifest, whose map keys (MapKeys) readers take for every platform built
// into it; a build of another platform keeps the folder's other files. So a build beside
// another platform's files must describe its map by the same keys.
//
// Throws InputError naming folder, the other platform and each map key that differs (its
// value there and in built) when kept (the files the build keeps from the existing folder)
// holds the marker map of a platform other than built's that the earlier manifest lists, and
// the earlier manifest's map keys are not built's.
void CheckKeysOfOtherPlatforms(const std::string& folder,
                               const std::optional<ReferenceManifest>& earlier,
                               const ReferenceManifest& built,
                               const std::vector<std::string>& kept);

}  // namespace arraycnv

#endif
