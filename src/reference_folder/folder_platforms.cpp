/*
 * Guards a folder shared by several platforms against a manifest that would describe only one of
 * their maps. CheckKeysOfOtherPlatforms looks for another platform's marker map that is both
 * listed in the earlier manifest and kept by this build, then compares the two manifests' map keys
 * through DifferingKeys. A difference stops the build with an error that spells it out.
 */
#include "reference_folder/folder_platforms.h"

#include <algorithm>
#include <utility>

#include "text_io/input_error.h"
#include "reference_folder/reference_files.h"

namespace arraycnv {
namespace {

// Platforms are numbered from 0 to 2 here; a higher number would not be checked.
constexpr int kPlatforms = 3;

// The value of key among keys, or nothing.
std::optional<std::string> ValueOf(const std::vector<std::pair<std::string, std::string>>& keys,
                                   const std::string& key) {
    for (const auto& [name, value] : keys)
        if (name == key) return value;
    return std::nullopt;
}

// "key THERE there, HERE here" for each map key whose values differ, joined by "; ".
std::string DifferingKeys(const ReferenceManifest& there, const ReferenceManifest& here) {
    const auto thereKeys = MapKeys(there);
    const auto hereKeys = MapKeys(here);
    // Names from both sides, each once, so that a key recorded in only one manifest is reported
    // too. With a=1, b=2 there and b=2, c=4 here, the text is "a 1 there, (not recorded) here; c
    // (not recorded) there, 4 here".
    std::vector<std::string> names;
    for (const auto& keys : {thereKeys, hereKeys})
        for (const auto& [name, value] : keys)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    std::string text;
    for (const std::string& name : names) {
        const std::optional<std::string> a = ValueOf(thereKeys, name), b = ValueOf(hereKeys, name);
        if (a == b) continue;
        text += (text.empty() ? "" : "; ") + name + " " + a.value_or("(not recorded)") +
                " there, " + b.value_or("(not recorded)") + " here";
    }
    return text;
}

}  // namespace

void CheckKeysOfOtherPlatforms(const std::string& folder,
                               const std::optional<ReferenceManifest>& earlier,
                               const ReferenceManifest& built,
                               const std::vector<std::string>& kept) {
    if (!earlier) return;
    for (int platform = 0; platform < kPlatforms; ++platform) {
        const std::string map = PlatformFileNames(platform).markerMap;
        if (platform == built.platform || earlier->find(map) == nullptr ||
            std::find(kept.begin(), kept.end(), map) == kept.end())
            continue;
        const std::string differing = DifferingKeys(*earlier, built);
        // The comparison does not depend on the platform in the loop, so one match settles it for
        // the remaining ones.
        if (differing.empty()) return;
        throw InputError("Folder " + folder + " holds the reference of platform " +
                         std::to_string(platform) + ", whose map differs from this build's (" +
                         differing + "), and the platforms of one folder share its manifest " +
                         kManifestFile + ": build platform " + std::to_string(built.platform) +
                         " into another folder, or with the same map and settings");
    }
}

}  // namespace arraycnv
