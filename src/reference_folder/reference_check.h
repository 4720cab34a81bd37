#ifndef ARRAYCNV_BUILDER_FOLDER_REFERENCE_CHECK_H
#define ARRAYCNV_BUILDER_FOLDER_REFERENCE_CHECK_H

#include <optional>
#include <string>
#include <vector>

#include "reference_folder/reference_manifest.h"
#include "reference_folder/reference_reads.h"

namespace arraycnv {

// Least share of the map's markers, in percent, that a training panel without a manifest
// may cover before a run warns of it.
inline constexpr int kLeastPanelCoverage = 90;

// The checks a run makes of its reference folder. A folder with a manifest must be exactly
// the files the builder wrote: sizes are compared before anything is read (stat only), and
// the checksum of each file read from text while it is read. A folder without one (made by
// hand) only gets warnings, for what most often means a file cut short.
class ReferenceFolderCheck {
public:
    // Reads folder's manifest, when it has one, and compares the sizes of the files it lists.
    // Throws InputError as ReadReferenceManifest and CheckManifestSizes do.
    explicit ReferenceFolderCheck(std::string folder);

    // Whether the folder has a manifest, so that the readers must digest what they read.
    bool hasManifest() const { return manifest_.has_value(); }

    // Without a manifest: one warning for each of sources (files the run reads) that is not
    // empty and does not end in a line end. Reads one byte of each.
    std::vector<std::string> cutFiles(const std::vector<std::string>& sources) const;

    // With a manifest: compares the digest of the file at path, taken while the run read it,
    // with its entry when the file lies in the folder, and throws InputError naming it when
    // they differ or the manifest does not list it. Without one, nothing.
    void checkRead(const std::string& path, const ContentDigest& digest) const;

    // After the readers loaded the reference from text, recording in reads: with a manifest,
    // checks every file read, as checkRead. Without one, a warning when the training
    // panel covers fewer than kLeastPanelCoverage percent of the map's `markers`.
    std::vector<std::string> afterReading(const ReferenceReads& reads, int markers,
                                          const std::string& genotypePath) const;

private:
    std::string folder_;
    std::optional<ReferenceManifest> manifest_;
};

}  // namespace arraycnv

#endif
