/*
 * Holds the files of a reference folder against its manifest or, where there is none, looks for
 * signs that they were cut short. The constructor reads the manifest and compares sizes; after
 * that, whether manifest_ is set decides how the other methods act. With it, a mismatch throws;
 * without it, suspicions come back as warning texts for the caller to report. afterReading needs
 * the digests and the panel count gathered during loading, so it comes after the readers.
 */
#include "reference_folder/reference_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace arraycnv {
namespace {

// Whether a regular file of at least one byte ends in something other than a line end.
bool EndsMidLine(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a named pipe that has no writer; the S_ISREG test
    // below then passes over it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;  // the reader reports it
    struct stat st {};
    // Starting as a line end makes an empty, special or unexaminable file count as properly ended.
    char last = '\n';
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        ::pread(fd, &last, 1, st.st_size - 1) != 1)
        last = '\n';
    ::close(fd);
    return last != '\n';
}

}  // namespace

// folder_ must stay declared before manifest_: it is initialised first, and the manifest is read
// through it because the parameter has been moved from.
ReferenceFolderCheck::ReferenceFolderCheck(std::string folder)
    : folder_(std::move(folder)), manifest_(ReadReferenceManifest(folder_)) {
    if (manifest_) CheckManifestSizes(folder_, *manifest_);
}

std::vector<std::string> ReferenceFolderCheck::cutFiles(
    const std::vector<std::string>& sources) const {
    std::vector<std::string> warnings;
    if (manifest_) return warnings;
    for (const std::string& path : sources)
        if (EndsMidLine(path))
            warnings.push_back("Warning: reference file " + path +
                               " ends in the middle of a line (no line end after its last "
                               "record): is it cut short?");
    return warnings;
}

void ReferenceFolderCheck::checkRead(const std::string& path, const ContentDigest& digest) const {
    namespace fs = std::filesystem;
    if (!manifest_) return;
    const fs::path file(path);
    // Paths are compared as text, so ./ref matches ref but links are not resolved. A file outside
    // the folder goes unchecked.
    if (file.parent_path().lexically_normal() == fs::path(folder_).lexically_normal())
        CheckManifestDigest(folder_, *manifest_, file.filename().string(), digest);
}

std::vector<std::string> ReferenceFolderCheck::afterReading(const ReferenceReads& reads,
                                                            int markers,
                                                            const std::string& genotypePath) const {
    std::vector<std::string> warnings;
    if (manifest_) {
        for (const auto& [path, digest] : reads.files) checkRead(path, digest);
        return warnings;
    }
    // A negative count means none was taken, and markers > 0 also protects the division below.
    // With 1000 markers, 899 panel lines warn (89900 < 90000) and 900 do not.
    if (reads.panelMarkers >= 0 && markers > 0 &&
        static_cast<long long>(reads.panelMarkers) * 100 <
            static_cast<long long>(markers) * kLeastPanelCoverage)
        warnings.push_back(
            "Warning: training genotype file " + genotypePath + " has lines for " +
            std::to_string(reads.panelMarkers) + " of the map's " + std::to_string(markers) +
            " markers (" +
            std::to_string(static_cast<long long>(reads.panelMarkers) * 100 / markers) +
            "%); the others count as genotype 0 in every panel sample. Is the file "
            "cut short, or made for another map?");
    return warnings;
}

}  // namespace arraycnv
