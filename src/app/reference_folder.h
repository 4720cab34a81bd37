#ifndef ARRAYCNV_APP_REFERENCE_FOLDER_H
#define ARRAYCNV_APP_REFERENCE_FOLDER_H

#include <array>
#include <string>
#include <string_view>

#include "store/marker_naming_rule.h"
#include "store/reference_manifest.h"

namespace arraycnv {

// A reference folder named by --reference: a folder the builder wrote, which describes itself
// in its manifest. Unlike ./configfile, it must have one that this version understands.
struct ReferenceFolder {
    std::string dir;
    ReferenceManifest manifest;
    MarkerNamingRule names = MarkerNamingRule::Classic;
    // The map's label of chromosome c (slot c, 1-22), as the manifest lists it; empty for a
    // chromosome the map holds no marker of.
    std::array<std::string, 23> labels;
};

// Reads dir's manifest. Throws InputError naming the manifest when there is none, when it
// cannot be read or parsed (an unknown format among them), or when its naming rule or a
// chromosome label is not one this version calls (autosomes 1-22, labelled N or chrN).
ReferenceFolder OpenReferenceFolder(const std::string& dir);

// The chromosome (1-22, or kChromosomeX, kChromosomeY when the map holds them) that a -chrid
// value names: one of the folder's labels as listed ("chr3"), or with the "chr" prefix added
// or left out ("3" on a chr-labelled map; X, chrX). Throws InputError listing the labels when
// it names none.
int ChromosomeOfArgument(const ReferenceFolder& folder, std::string_view text);

// The label of a chromosome ChromosomeOfArgument gave: the map's own, X and Y prefixed as the
// map's autosomes are.
std::string LabelOfChromosome(const ReferenceFolder& folder, int chr);

}  // namespace arraycnv

#endif
