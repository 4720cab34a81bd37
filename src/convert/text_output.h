#ifndef ARRAYCNV_CONVERT_TEXT_OUTPUT_H
#define ARRAYCNV_CONVERT_TEXT_OUTPUT_H

#include <string>
#include <vector>

namespace arraycnv {

// Writes text to path (as a StagedFile: a file that cannot be written whole is not left cut),
// or to standard output when path is "-". Throws InputError naming the file when it cannot be
// written.
void WriteTextOutput(const std::string& path, const std::string& text);

// A text and the file it goes to.
struct TextFile {
    std::string path;
    std::string text;
};

// Writes files that belong together (a BED and its genome file) as StagedFiles and gives them
// their names, in order, only once every one is whole: a failed write leaves none of them cut
// and earlier files of those names as they were. Throws InputError naming the file.
void WriteTextFiles(const std::vector<TextFile>& files);

}  // namespace arraycnv

#endif
