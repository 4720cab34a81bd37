#ifndef ARRAYCNV_BUILDER_FOLDER_REFERENCE_FILES_H
#define ARRAYCNV_BUILDER_FOLDER_REFERENCE_FILES_H

#include <string>
#include <string_view>

namespace arraycnv {

// File names, inside the reference folder, that the caller opens for a platform.
struct PlatformFiles {
    std::string markerMap;     // "Illumina.550k.pfb"
    std::string genotypes;     // "Illumina.550K.training.genotype"
    std::string pValuePrefix;  // "Illumina.550", to which a calling mode and ".p.Del" are added
};

// Names of platform 0 (550K), 1 (610K) or 2 (660K); the platform must be one of these.
PlatformFiles PlatformFileNames(int platform);

// A file that belongs beside the marker map at mapPath: its name without ".pfb", then suffix.
std::string BesideMarkerMap(const std::string& mapPath, std::string_view suffix);

// p-value table names for a calling mode's infix ("" for the plain detectors).
std::string DeletionTableName(const PlatformFiles& files, const std::string& modeInfix);
std::string DuplicationTableName(const PlatformFiles& files, const std::string& modeInfix);

// The four model tables, the same for every platform.
inline constexpr const char* kCorLdFile = "corLD.std.0.05.txt";
inline constexpr const char* kNcpFile = "NCP.BAF.mean.adjusted.txt";
inline constexpr const char* kZScoreFile = "z.score.all.BAF.all.maf.adjusted.mean.0.var.1.txt";
inline constexpr const char* kSegmentFile = "p.segment.txt";

}  // namespace arraycnv

#endif
