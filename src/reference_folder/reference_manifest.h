#ifndef ARRAYCNV_BUILDER_FOLDER_REFERENCE_MANIFEST_H
#define ARRAYCNV_BUILDER_FOLDER_REFERENCE_MANIFEST_H

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text_io/checksum.h"
#include "store/chromosome_number.h"
#include "store/marker_naming_rule.h"
#include "reference_folder/sex_chromosome_map.h"

namespace arraycnv {

// A reference folder's description of itself, written by the builder as the folder's last
// file: plain text, one "key<TAB>value" line each, in this order:
//   format       kManifestFormat (always the first line)
//   names        marker naming rule of the map: classic (names starting rs or cn)
//   chromosomes  labels of the autosomes that hold markers, in order, comma-separated
//   sex_chromosomes  (only for a map with X or Y markers) which of them it holds: X, Y or X,Y
//   pseudoautosomal  (with sex_chromosomes) the X ranges taken as pseudo-autosomal,
//                    FIRST-LAST in base pairs, comma-separated
//   markers      markers of the map
//   platform     the platform number whose file names the folder holds
//   options      the builder's options, as a command line that rebuilds the same files
//   builder      (when known) the builder's version line: name, version and the commit it
//                was built from, so that a folder tells which build made it
//   file         one line per reference file: name, size in bytes and checksum (16 hex
//                digits), tab-separated
// A value's backslash, tab and line end are written \\, \t and \n. Readers skip keys they do
// not know; a change that a reader must understand raises the format number.
inline constexpr const char* kManifestFile = "manifest.tsv";
inline constexpr int kManifestFormat = 1;

struct ManifestFile {
    std::string name;  // inside the folder
    ContentDigest digest;
};

struct ReferenceManifest {
    int format = kManifestFormat;
    std::string names = "classic";
    std::vector<std::string> chromosomes;
    std::string sexChromosomes;  // "X", "Y", "X,Y", or empty for a map of autosomes only
    std::vector<PositionRange> pseudoautosomal;
    long long markers = 0;
    int platform = 0;
    std::string options;
    std::string builder;  // the builder's version line; empty when not recorded
    std::vector<ManifestFile> files;

    // The entry of a file name, or nullptr.
    const ManifestFile* find(std::string_view name) const;
};

// The keys that describe the folder's map, as written, in order: names, chromosomes, then
// sex_chromosomes and pseudoautosomal for a map with X or Y, then markers.
std::vector<std::pair<std::string, std::string>> MapKeys(const ReferenceManifest& manifest);

// The manifest's text.
std::string ManifestText(const ReferenceManifest& manifest);

// Parses a manifest's text; path names it in messages. Throws InputError naming path and the
// line on a line without a tab, a malformed value, a repeated file, a first line that is not
// the format, or a format other than kManifestFormat.
ReferenceManifest ParseManifest(std::string_view text, const std::string& path);

// The folder of the file at path ("." for a bare name): where a reference file's manifest lies.
std::string FolderOf(const std::string& path);

// folder/kManifestFile, or nothing when the folder has none. Throws InputError when it exists
// but cannot be read, or as ParseManifest.
std::optional<ReferenceManifest> ReadReferenceManifest(const std::string& folder);

// A manifest's autosome labels by chromosome number: slot N holds the label (N or chrN) of
// autosome N, slot 0 and the numbers the list skips are empty, and the last slot is the
// list's highest number, or kClassicAutosomes when that is higher (so that a human map's
// reference has the classic one's 22 slots, whichever of them hold markers). Throws
// InputError naming path when the list is empty, holds more than kMostAutosomes labels, a
// label that is not N or chrN with 1 <= N <= kMostAutosomes, or labels out of increasing
// number order (a number listed twice among them).
std::vector<std::string> AutosomeLabelsOfManifest(const ReferenceManifest& manifest,
                                                  const std::string& path);

// The manifest's marker naming rule. Throws InputError naming path when it records a rule
// this version does not read.
MarkerNamingRule NamingRuleOfManifest(const ReferenceManifest& manifest, const std::string& path);

// How the marker map at mapPath is read, from one reading of its folder's manifest.
struct MapReading {
    int autosomes = kClassicAutosomes;  // as AutosomeLabelsOfManifest has them
    MarkerNamingRule names = MarkerNamingRule::Classic;
};

// The manifest's autosome count and naming rule, or the classic ones when the folder has no
// manifest (a hand-made folder, a map on its own). Throws InputError as ReadReferenceManifest
// or AutosomeLabelsOfManifest, or naming the manifest when it records another rule.
MapReading MapReadingOf(const std::string& mapPath);

class Intensity;

// Sets store up for the marker map at mapPath and reads it as MapReadingOf says, by the
// manifest beside it: how the tools that are given a map read it. Throws InputError as
// MapReadingOf and the map reader.
MapReading ReadMapByManifest(Intensity& store, const std::string& mapPath);

// The pseudo-autosomal ranges of X of a reference: those its manifest records when it lists X
// or Y ("none" among them), GRCh37's otherwise (no manifest, or one of a map without X and Y).
std::vector<PositionRange> PseudoautosomalRangesOf(
    const std::optional<ReferenceManifest>& manifest);

// Writes folder/kManifestFile. Throws InputError when it cannot be written.
void WriteReferenceManifest(const std::string& folder, const ReferenceManifest& manifest);

// Size and checksum of a file's whole content. Throws InputError when it cannot be read.
ContentDigest DigestFile(const std::string& path);

// Compares the size of every file the manifest of folder lists with the file's, by fstat
// only. Throws InputError naming the first file that is missing or of another size.
void CheckManifestSizes(const std::string& folder, const ReferenceManifest& manifest);

// Compares the digest of folder's file `name`, taken while it was read, with the manifest's
// entry. Throws InputError naming the file when they differ or the manifest does not list it.
void CheckManifestDigest(const std::string& folder, const ReferenceManifest& manifest,
                         const std::string& name, const ContentDigest& digest);

}  // namespace arraycnv

#endif
