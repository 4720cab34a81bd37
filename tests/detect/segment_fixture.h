#ifndef ARRAYCNV_TESTS_DETECT_SEGMENT_FIXTURE_H
#define ARRAYCNV_TESTS_DETECT_SEGMENT_FIXTURE_H

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "containers/matrix.h"
#include "containers/vector.h"

namespace arraycnv::testing {

// A signal written as runs: {{5, 0}, {10, 2}} is five 0s followed by ten 2s.
inline Vector<float> Runs(std::initializer_list<std::pair<int, float>> runs) {
    int n = 0;
    for (const auto& run : runs) n += run.first;
    Vector<float> signal(n, 0.0f);
    int i = 0;
    for (const auto& [count, value] : runs)
        for (int k = 0; k < count; ++k) signal[i++] = value;
    return signal;
}

// The stored score a window of signal[first..last] must carry, worked out independently:
// float sum from the first marker on, times the float of 1/sqrt(L), times 1e6f, truncated.
inline int StoredWindowScore(const Vector<float>& signal, int first, int last) {
    float sum = 0.0f;
    for (int i = first; i <= last; ++i) sum += signal[i];
    const float weight = static_cast<float>(1.0 / std::sqrt(static_cast<double>(last - first + 1)));
    return static_cast<int>(1e6f * (weight * sum));
}

// The rows of a table, for comparisons that print well.
template <int Columns>
std::vector<std::array<int, Columns>> Rows(const Matrix<int>& table) {
    std::vector<std::array<int, Columns>> rows;
    for (int i = 0; i < table.num_rows(); ++i) {
        std::array<int, Columns> row{};
        for (int c = 0; c < Columns; ++c) row[static_cast<std::size_t>(c)] = table[i][c];
        rows.push_back(row);
    }
    return rows;
}

// A table made of the given rows.
template <int Columns>
Matrix<int> Table(const std::vector<std::array<int, Columns>>& rows) {
    Matrix<int> table(static_cast<int>(rows.size()), Columns, 0);
    for (int i = 0; i < table.num_rows(); ++i)
        for (int c = 0; c < Columns; ++c)
            table[i][c] = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
    return table;
}

}  // namespace arraycnv::testing

#endif
