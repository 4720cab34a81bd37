/*
 * Turns the manifest of a reference folder into the labels and naming rule a run works with, and
 * translates between chromosome numbers and the labels the map uses. Opening a folder fills a
 * ReferenceFolder, which the two lookups then need: one finds the number a -chrid text names, the
 * other goes back from number to label. Autosomes are looked up in the label slots, while X and Y
 * are checked against the manifest's own sex chromosome text. Failures surface as InputError.
 */
#include "app/reference_folder.h"

#include <filesystem>
#include <system_error>

#include "store/chromosome_number.h"
#include "text_io/input_error.h"

namespace arraycnv {
namespace {

// The comparison is case-sensitive and strips one prefix at most: "chr3" gives "3", while "Chr3"
// stays whole.
std::string_view WithoutChrPrefix(std::string_view label) {
    if (label.starts_with("chr")) label.remove_prefix(3);
    return label;
}

bool HoldsSexChromosome(const ReferenceFolder& folder, int chr) {
    return folder.manifest.sexChromosomes.find(ChromosomeText(chr)) != std::string::npos;
}

}  // namespace

std::string LabelOfChromosome(const ReferenceFolder& folder, int chr) {
    if (!IsSexChromosome(chr)) return folder.labels[static_cast<std::size_t>(chr)];
    // X and Y have no slot in labels, so the first listed chromosome decides their style: "chr1"
    // there gives "chrX", "1" gives "X".
    const bool prefixed = !folder.manifest.chromosomes.empty() &&
                          folder.manifest.chromosomes[0].starts_with("chr");
    return (prefixed ? "chr" : "") + ChromosomeText(chr);
}

ReferenceFolder OpenReferenceFolder(const std::string& dir) {
    ReferenceFolder folder;
    folder.dir = dir;
    const std::string path = dir + "/" + kManifestFile;
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error))
        throw InputError("Reference folder " + dir +
                         " is not a folder: --reference takes a folder "
                         "that arraycnv-reference wrote (arraycnv-reference --out " +
                         dir + " builds one)");
    std::optional<ReferenceManifest> manifest = ReadReferenceManifest(dir);
    if (!manifest)
        throw InputError("Reference folder " + dir + " has no manifest " + path +
                         ": --reference takes a folder that arraycnv-reference wrote (arraycnv-"
                         "reference --out " +
                         dir + " builds one)");
    folder.manifest = std::move(*manifest);
    folder.names = NamingRuleOfManifest(folder.manifest, path);
    folder.labels = AutosomeLabelsOfManifest(folder.manifest, path);
    // Slot 0 stands for no chromosome, so 23 slots mean autosomes 1 to 22.
    folder.autosomes = static_cast<int>(folder.labels.size()) - 1;
    return folder;
}

ClassicFolderReading ReadClassicFolderByManifest() {
    ClassicFolderReading reading;
    const std::optional<ReferenceManifest> manifest = ReadReferenceManifest(kClassicFolder);
    if (!manifest) return reading;
    const std::string path = std::string(kClassicFolder) + "/" + kManifestFile;
    const MarkerNamingRule names = NamingRuleOfManifest(*manifest, path);
    reading.note = std::string("Reference folder ") + kClassicFolder + " is read by its manifest " +
                   path + " (marker names: " + MarkerNamingRuleText(names) + ")";
    // Opening reads the manifest again and also checks its chromosome list, a check the classic
    // rule skips here.
    if (names != MarkerNamingRule::Classic) reading.folder = OpenReferenceFolder(kClassicFolder);
    return reading;
}

int ChromosomeOfArgument(const ReferenceFolder& folder, std::string_view text) {
    for (int c = 1; c <= folder.autosomes; ++c) {
        const std::string& label = folder.labels[c];
        // Without the empty test, a bare "chr" would match an autosome that has no label.
        if (!label.empty() && WithoutChrPrefix(label) == WithoutChrPrefix(text)) return c;
    }
    for (const int c : {kChromosomeX, kChromosomeY})
        if (HoldsSexChromosome(folder, c) && WithoutChrPrefix(text) == ChromosomeText(c)) return c;
    std::string labels;
    for (const std::string& label : folder.manifest.chromosomes)
        labels += (labels.empty() ? "" : ", ") + label;
    for (const int c : {kChromosomeX, kChromosomeY})
        if (HoldsSexChromosome(folder, c)) labels += ", " + LabelOfChromosome(folder, c);
    throw InputError("-chrid " + std::string(text) + " names no chromosome of the reference " +
                     folder.dir + " (its chromosomes: " + labels + ")");
}

}  // namespace arraycnv
