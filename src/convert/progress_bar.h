#ifndef ARRAYCNV_CONVERT_PROGRESS_BAR_H
#define ARRAYCNV_CONVERT_PROGRESS_BAR_H

#include <cstdint>
#include <string>

namespace arraycnv {

// Progress through an input file on standard error. On a terminal one bar is redrawn in
// place; elsewhere (a log file) one line is written per tenth of the input, so logs stay short.
class ProgressBar {
public:
    // totalBytes <= 0 means the size is not known (a pipe): only the bytes read are shown.
    ProgressBar(std::string label, std::int64_t totalBytes, bool enabled);

    // Reports that doneBytes of the input have been read; redraws only when the shown figure
    // changes, so it is cheap to call often.
    void update(std::int64_t doneBytes);

    // Draws the final state and ends the line.
    void finish(std::int64_t doneBytes);

private:
    void draw(std::int64_t doneBytes, int permille);

    std::string label_;
    std::int64_t total_;
    bool enabled_;
    bool terminal_;
    int shown_ = -1;  // last drawn step: permille on a terminal, tenth elsewhere, MiB if unsized
};

// Size of the file at path in bytes, or -1 when it is not a regular file.
std::int64_t FileSize(const std::string& path);

}  // namespace arraycnv

#endif
