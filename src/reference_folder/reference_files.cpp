/*
 * Builds the names of reference files from a platform number, a calling mode or the marker map's
 * path, without touching the disk.
 */
#include "reference_folder/reference_files.h"

namespace arraycnv {

PlatformFiles PlatformFileNames(int platform) {
    static const char* const kArray[] = {"550", "610", "660"};
    const std::string array = kArray[platform];
    // The map's name has a small k and the genotype file's a capital K, which matters on a
    // case-sensitive file system.
    return PlatformFiles{"Illumina." + array + "k.pfb", "Illumina." + array + "K.training.genotype",
                         "Illumina." + array};
}

std::string BesideMarkerMap(const std::string& mapPath, std::string_view suffix) {
    constexpr std::string_view kMapSuffix = ".pfb";
    const std::string_view path = mapPath;
    // With suffix ".x", "ref/a.pfb" becomes "ref/a.x", while "ref/a.txt" becomes "ref/a.txt.x".
    return std::string(path.ends_with(kMapSuffix) ? path.substr(0, path.size() - kMapSuffix.size())
                                                  : path) +
           std::string(suffix);
}

std::string DeletionTableName(const PlatformFiles& files, const std::string& modeInfix) {
    return files.pValuePrefix + modeInfix + ".p.Del";
}

std::string DuplicationTableName(const PlatformFiles& files, const std::string& modeInfix) {
    return files.pValuePrefix + modeInfix + ".p.Dup";
}

}  // namespace arraycnv
