/*
 * Turns white-space separated text tables into float vectors and matrices for Intensity.
 * Seg_CNV_Initial fills four members whose sizes are fixed beforehand, going through one shared
 * reader that ignores line breaks; readFile instead derives its table's shape from the lines and
 * returns it without touching a member. Both paths parse between StartRecording and
 * FinishRecording, and both report an unusable file by throwing InputError, so a caller gets no
 * partly read table.
 */
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "text_io/input_error.h"
#include "store/intensity.h"
#include "store/model_table_shapes.h"
#include "text_io/number_text.h"
#include "reference_folder/reference_files.h"
#include "text_io/text_scanner.h"

namespace arraycnv {
namespace {

// Fills out[0..count) with the first count numbers of a file of white-space separated numbers
// without dimensions (extra numbers are not read). what describes the table for messages.
void ReadNumbers(const std::string& path, float* out, int count, const std::string& what,
                 ReferenceReads* reads) {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("Can't open " + path + " for reading.", InputError::Placement::InPlace);
    StartRecording(lines, reads);
    TokenScanner tokens(lines);
    std::string_view token;
    for (int i = 0; i < count; ++i) {
        // Here i equals the count of numbers already stored, so the message gives how many the
        // file really held.
        if (!tokens.next(token))
            throw InputError("Model table " + path + " holds " + std::to_string(i) + " numbers; " +
                             what + " needs " + std::to_string(count));
        // The whole token must be a number: "0.5x" is refused here, whereas readFile would keep
        // its 0.5.
        if (ParseDecimalFloat(token, out[i]) != token.size())
            throw InputError("Model table " + path + " line " +
                             std::to_string(tokens.lineNumber()) + ": expected a number (" + what +
                             ", " + std::to_string(count) + " numbers), got " + QuoteToken(token));
    }
    FinishRecording(lines, path, reads);
}

void ReadVectorTable(Vector<float>& v, const std::string& path, int n, ReferenceReads* reads) {
    // Filled apart from v, so that a throw while reading leaves v as it was.
    Vector<float> table(n, 0.0f);
    ReadNumbers(path, table.data(), n, "a table of " + std::to_string(n) + " values", reads);
    v = std::move(table);
}

void ReadMatrixTable(Matrix<float>& m, const std::string& path, int rows, int columns,
                     ReferenceReads* reads) {
    Matrix<float> table(rows, columns, 0.0f);
    // Numbers fill the matrix row by row whatever the file's line breaks: with 99 columns, the
    // number at index 100 lands in row 1, column 1.
    ReadNumbers(path, table.data(), rows * columns,
                "a table of " + std::to_string(rows) + " x " + std::to_string(columns), reads);
    m = std::move(table);
}

}  // namespace

// Each table is replaced as soon as its file is read, so a throw on a later file leaves the
// earlier members already new.
void Intensity::Seg_CNV_Initial(const std::string& configDir, ReferenceReads* reads) {
    std::cerr << "\nRead configuration files ...";
    const std::string dir = configDir + "/";
    ReadVectorTable(corLDStd, dir + kCorLdFile, kLdTableSize, reads);
    ReadVectorTable(ncpBAFMean, dir + kNcpFile, kFrequencyColumns, reads);
    ReadMatrixTable(zScoreTable, dir + kZScoreFile, kBafRows, kFrequencyColumns, reads);
    ReadMatrixTable(pSegmentTable, dir + kSegmentFile, kSegmentTableRows, kScoreSteps, reads);
    std::cerr << "Done.\n";
}

Matrix<float> Intensity::readFile(const std::string& path, ReferenceReads* reads) const {
    LineScanner lines;
    if (!lines.open(path))
        throw InputError("File " + path + " could not be opened", InputError::Placement::InPlace);
    StartRecording(lines, reads);
    std::vector<float> values;
    std::vector<std::size_t> rowStart;
    std::size_t columns = 0;
    std::string_view line;
    while (lines.next(line)) {
        const std::size_t first = values.size();
        std::size_t i = 0;
        // A line's numbers end at its first token that is not a number; a numeric prefix of
        // that token still counts.
        for (;;) {
            while (i < line.size() && IsSpace(line[i])) ++i;
            if (i == line.size()) break;
            float value;
            const std::size_t used = ParseDecimalFloat(line.substr(i), value);
            if (used == 0) break;
            values.push_back(value);
            i += used;
            if (i < line.size() && !IsSpace(line[i])) break;
        }
        // A blank line or a text heading adds no number and so makes no row.
        if (values.size() == first) continue;
        rowStart.push_back(first);
        columns = values.size() - first;
    }
    // Comes before the row checks, so a table refused below for too few rows has already passed
    // this step.
    FinishRecording(lines, path, reads);
    if (rowStart.empty()) throw InputError("p-value table " + path + " holds no line of numbers");
    const int rows = static_cast<int>(rowStart.size());
    if (rows < kPValueRows)
        throw InputError("p-value table " + path + " has " + std::to_string(rows) +
                         " rows of numbers; at least " + std::to_string(kPValueRows) + " expected");
    // An end mark, added after rows was counted, lets the last row's length be found like the
    // others.
    rowStart.push_back(values.size());

    // Rows take the column count of the last numeric line: shorter ones padded with 0.
    Matrix<float> table(rows, static_cast<int>(columns), 0.0f);
    for (int r = 0; r < rows; ++r) {
        // Lines of 3, 5 and 4 numbers give starts 0, 3, 8, 12 and 4 columns: the first row keeps a
        // 0 at its end, and the second loses its fifth number.
        const std::size_t length = std::min(columns, rowStart[r + 1] - rowStart[r]);
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(rowStart[r]), length, table[r]);
    }
    return table;
}

}  // namespace arraycnv
