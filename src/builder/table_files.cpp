/*
 * Formats a float matrix or vector into one string held in memory, then passes it to a shared
 * routine that writes the whole text in a single call.
 */
#include "builder/table_files.h"

#include <charconv>
#include <cstdio>

#include "text_io/input_error.h"
#include "text_io/write_failure.h"

namespace arraycnv {

namespace {

void AppendFloat(std::string& out, float value) {
    // The shortest round-trip form of a float, such as -1.1754944e-38, stays far below 32
    // characters, so the conversion cannot run out of room.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

void WriteText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw WriteFailure("File", path);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closing comes first in the test so that the file is closed even after a short write;
    // buffered data may also fail only here.
    if (std::fclose(f) != 0 || !written) throw WriteFailure("File", path);
}

}  // namespace

void WriteTableFile(const std::string& path, const Matrix<float>& table) {
    std::string text;
    // Twelve characters per value is an estimate, not a limit.
    text.reserve(static_cast<std::size_t>(table.num_rows()) * table.num_cols() * 12);
    for (int r = 0; r < table.num_rows(); ++r) {
        for (int c = 0; c < table.num_cols(); ++c) {
            if (c > 0) text += '\t';
            AppendFloat(text, table[r][c]);
        }
        text += '\n';
    }
    WriteText(path, text);
}

void WriteValuesFile(const std::string& path, const Vector<float>& values) {
    std::string text;
    text.reserve(static_cast<std::size_t>(values.size()) * 12);
    for (float v : values) {
        AppendFloat(text, v);
        text += '\n';
    }
    WriteText(path, text);
}

}  // namespace arraycnv
