#ifndef ARRAYCNV_BUILDER_FOLDER_REFERENCE_READS_H
#define ARRAYCNV_BUILDER_FOLDER_REFERENCE_READS_H

#include <string>
#include <utility>
#include <vector>

#include "text_io/checksum.h"
#include "text_io/text_scanner.h"

namespace arraycnv {

// What the reference readers saw of the files they read, for the checks a run makes of its
// reference folder once it is loaded: each file's content digest (when asked for, since it
// costs a pass over the bytes) and how much of the map the training panel covers.
struct ReferenceReads {
    bool digests = false;
    std::vector<std::pair<std::string, ContentDigest>> files;  // path and digest, in read order
    int panelMarkers = -1;  // map markers that the training genotype file has a line for
};

// A reader's first step after opening path: asks for the checksum when reads wants digests.
inline void StartRecording(LineScanner& lines, const ReferenceReads* reads) {
    if (reads != nullptr && reads->digests) lines.checksumContent();
}

// A reader's last step: records path's digest (reading what the reader left unread).
inline void FinishRecording(LineScanner& lines, const std::string& path, ReferenceReads* reads) {
    if (reads != nullptr && reads->digests) reads->files.emplace_back(path, lines.digest());
}

}  // namespace arraycnv

#endif
