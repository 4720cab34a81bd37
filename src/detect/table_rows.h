#ifndef ARRAYCNV_DETECT_TABLE_ROWS_H
#define ARRAYCNV_DETECT_TABLE_ROWS_H

#include <array>
#include <vector>

#include "containers/matrix.h"

namespace arraycnv {

// Rows of a segment table gathered one at a time. Tables have no fixed room: every row that
// arises is kept, and the finished table has exactly as many rows as were added.
template <int Columns>
class TableRows {
public:
    using Row = std::array<int, Columns>;

    // Appends one row.
    void add(const Row& row) { rows_.push_back(row); }

    // The gathered rows as a table of Columns columns (0 rows when none was added).
    Matrix<int> table() const {
        Matrix<int> out(static_cast<int>(rows_.size()), Columns, 0);
        for (int i = 0; i < out.num_rows(); ++i)
            for (int c = 0; c < Columns; ++c) out[i][c] = rows_[static_cast<std::size_t>(i)][c];
        return out;
    }

private:
    std::vector<Row> rows_;
};

}  // namespace arraycnv

#endif
