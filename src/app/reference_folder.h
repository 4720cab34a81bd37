#ifndef ARRAYCNV_APP_REFERENCE_FOLDER_H
#define ARRAYCNV_APP_REFERENCE_FOLDER_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/marker_naming_rule.h"
#include "reference_folder/reference_manifest.h"

namespace arraycnv {

// A reference folder named by --reference: a folder the builder wrote, which describes itself
// in its manifest. Unlike ./configfile, it must have one that this version understands.
struct ReferenceFolder {
    std::string dir;
    ReferenceManifest manifest;
    MarkerNamingRule names = MarkerNamingRule::Classic;
    // The map's label of autosome c (slot c, 1..autosomes), as the manifest lists it; empty
    // for a chromosome the map holds no marker of.
    std::vector<std::string> labels;
    int autosomes = 0;  // the highest autosome number the manifest lists
};

// Reads dir's manifest. Throws InputError naming the manifest when there is none, when it
// cannot be read or parsed (an unknown format among them), or when its naming rule or its
// chromosome list is not one this version calls (as AutosomeLabelsOfManifest).
ReferenceFolder OpenReferenceFolder(const std::string& dir);

// The folder a run without --reference reads.
inline constexpr const char* kClassicFolder = "./configfile";

// A run without --reference on a kClassicFolder that holds a manifest (a folder the builder
// wrote) reads its map by the manifest, as --reference reads it: the folder, with the line
// that says so on standard error. The folder is left out (nothing) for the classic naming
// rule, whose reading is the classic run's, and the line is empty without a manifest. Throws
// as ReadReferenceManifest and NamingRuleOfManifest, or, for another rule, OpenReferenceFolder.
struct ClassicFolderReading {
    std::optional<ReferenceFolder> folder;
    std::string note;
};
ClassicFolderReading ReadClassicFolderByManifest();

// The chromosome (an autosome 1..autosomes, or kChromosomeX, kChromosomeY when the map holds
// them) that a -chrid value names: one of the folder's labels as listed ("chr3"), or with the
// "chr" prefix added or left out ("3" on a chr-labelled map; X, chrX). Throws InputError
// listing the labels when it names none.
int ChromosomeOfArgument(const ReferenceFolder& folder, std::string_view text);

// The label of a chromosome ChromosomeOfArgument gave: the map's own, X and Y prefixed as the
// map's autosomes are.
std::string LabelOfChromosome(const ReferenceFolder& folder, int chr);

}  // namespace arraycnv

#endif
