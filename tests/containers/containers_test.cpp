/*
 * Tests the Vector and Matrix containers and the quadratic form computed with them. The container
 * tests pin down value semantics: copies own their elements, assignment reuses the storage when
 * the shape is the same, and empty tables keep their column count. The quadratic form is held to
 * exact float results, because the order of its operations is part of what it promises.
 */
#include <gtest/gtest.h>

#include <string>

#include "containers/matrix.h"
#include "containers/vector.h"

namespace arraycnv {
namespace {

// Each element spells its own position, row 1 column 2 being 12, so a wrong index shows up as a
// wrong value.
Matrix<float> numbered(int m, int n) {
    Matrix<float> M(m, n, 0.0f);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) M[i][j] = static_cast<float>(10 * i + j);
    return M;
}

TEST(VectorTest, EmptyAndFilledConstruction) {
    const Vector<float> empty;
    EXPECT_EQ(empty.dim(), 0);
    EXPECT_EQ(empty.data(), nullptr);

    const Vector<int> filled(3, 7);
    ASSERT_EQ(filled.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(filled[i], 7);
}

TEST(VectorTest, CopiesNeverShareElements) {
    Vector<float> a(3, 1.0f);
    Vector<float> b(a);
    b[0] = 2.0f;
    EXPECT_EQ(a[0], 1.0f);

    // c starts out longer than a, so the assignment has to change its length as well as its
    // elements.
    Vector<float> c(5, 0.0f);
    c = a;
    c[1] = 3.0f;
    EXPECT_EQ(c.dim(), 3);
    EXPECT_EQ(a[1], 1.0f);
}

TEST(VectorTest, AssignmentOfSameLengthOverwritesInPlace) {
    Vector<int> a(3, 0);
    const Vector<int> b(3, 4);
    // The address is compared after the assignment to show that the old storage was refilled and
    // not replaced, so pointers into it stay valid.
    const int* storage = a.data();
    a = b;
    EXPECT_EQ(a.data(), storage);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[i], 4);

    // Assigns a to itself through a reference. Freeing or clearing the target before copying would
    // lose the elements.
    const Vector<int>& alias = a;
    a = alias;
    EXPECT_EQ(a.data(), storage);
    EXPECT_EQ(a[2], 4);

    Vector<int> e1;
    const Vector<int> e2;
    e1 = e2;
    EXPECT_EQ(e1.dim(), 0);
}

TEST(VectorTest, ResizeWithValueRefillsEveryElement) {
    Vector<float> v(4, 0.0f);
    for (int i = 0; i < 4; ++i) v[i] = static_cast<float>(i);
    // The length does not change here, so a resize that returned early for an equal length would
    // leave 0 to 3 in place.
    v.resize(4, 1.5f);
    ASSERT_EQ(v.dim(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], 1.5f);

    Vector<std::string> names;
    names.resize(2, "rs1");
    ASSERT_EQ(names.dim(), 2);
    EXPECT_EQ(names[1], "rs1");
}

TEST(MatrixTest, RowMajorLayoutAndDeepCopy) {
    Matrix<float> M = numbered(2, 3);
    EXPECT_EQ(M.num_rows(), 2);
    EXPECT_EQ(M.num_cols(), 3);
    // Row 1, column 2 in a table of 3 columns is element 5 of the flat storage.
    EXPECT_EQ(M.data()[1 * 3 + 2], 12.0f);

    Matrix<float> copy(M);
    copy[1][2] = -1.0f;
    EXPECT_EQ(M[1][2], 12.0f);

    const Matrix<int> empty;
    EXPECT_EQ(empty.num_rows(), 0);
    EXPECT_EQ(empty.num_cols(), 0);
}

TEST(MatrixTest, AssignmentKeepsStorageOnlyForTheSameShape) {
    Matrix<int> a(2, 2, 0);
    const Matrix<int> same(2, 2, 5);
    const int* storage = a.data();
    a = same;
    EXPECT_EQ(a.data(), storage);
    EXPECT_EQ(a[1][1], 5);

    // A 1 by 4 table has as many elements as a 2 by 2 one, so comparing the counts alone would
    // wrongly keep the old shape.
    const Matrix<int> wider(1, 4, 6);
    a = wider;
    EXPECT_EQ(a.num_rows(), 1);
    EXPECT_EQ(a.num_cols(), 4);
    EXPECT_EQ(a[0][3], 6);
}

TEST(MatrixTest, AssigningAnEmptyTableKeepsItsColumnCount) {
    // A detector that finds nothing returns a table of 0 rows that still has its columns.
    const Matrix<int> noSegments(0, 4, 0);
    Matrix<int> table;
    table = noSegments;
    EXPECT_EQ(table.num_rows(), 0);
    EXPECT_EQ(table.num_cols(), 4);
}

TEST(MatrixTest, SubMatricesCopyInclusiveRanges) {
    const Matrix<float> M = numbered(3, 3);

    // The bounds are first row, last row, first column, last column, counted from 0. Rows 1 to 2
    // of column 0 hold 10 and 20.
    const Matrix<float> block = SubMatrix(M, 1, 2, 0, 0);
    ASSERT_EQ(block.num_rows(), 2);
    ASSERT_EQ(block.num_cols(), 1);
    EXPECT_EQ(block[0][0], 10.0f);
    EXPECT_EQ(block[1][0], 20.0f);

    const Matrix<int> table(3, 4, 9);
    // A last row one before the first asks for no rows. The result is an empty table that keeps
    // its 4 columns, not an error.
    const Matrix<int> none = SubMatrixRow(table, 2, 1);
    EXPECT_EQ(none.num_rows(), 0);
    EXPECT_EQ(none.num_cols(), 4);

    Matrix<int> rows(3, 2, 0);
    rows[0][1] = 1;
    rows[1][1] = 2;
    const Matrix<int> first = SubMatrixRow(rows, 0, 0);
    ASSERT_EQ(first.num_rows(), 1);
    EXPECT_EQ(first[0][1], 1);
    const Matrix<int> tail = SubMatrixRow(rows, 1, 2);
    ASSERT_EQ(tail.num_rows(), 2);
    EXPECT_EQ(tail[0][1], 2);
}

TEST(MatrixTest, GetColIsAnIndependentCopy) {
    Matrix<float> M = numbered(3, 2);
    Vector<float> col = M.getCol(1);
    ASSERT_EQ(col.dim(), 3);
    EXPECT_EQ(col[2], 21.0f);
    col[0] = 99.0f;
    EXPECT_EQ(M[0][1], 1.0f);
}

TEST(QuadraticFunctionTest, SumsInFloatWithRowsOuterAndVectorsMultipliedFirst) {
    // With no columns there is nothing to add up, so the sum is 0 although the vectors have
    // elements.
    const Matrix<float> noColumns(2, 0, 1.0f);
    EXPECT_EQ(quadratic_function(Vector<float>(2, 1.0f), noColumns, Vector<float>(2, 1.0f)), 0.0f);

    // (0.1 * 3) * 1.3 rounds differently from 0.1 * (3 * 1.3) and from the exact product.
    Matrix<float> single(1, 1, 1.3f);
    EXPECT_EQ(quadratic_function(Vector<float>(1, 0.1f), single, Vector<float>(1, 3.0f)),
              0.390000015f);

    // Row by row in float: 1e8 + 1 loses the 1, so the total is 1; column by column or in
    // double it would be 2. The vectors' third element lies beyond the two columns.
    Matrix<float> M(3, 2, 1.0f);
    // At 1e8 neighbouring floats are 8 apart. The first row gives 1e8 + 1 = 1e8, adding -1e8 gives
    // 0, and the last 1 makes the total 1.
    M[0][0] = 1e8f;
    M[1][0] = -1e8f;
    Vector<float> a(3, 1.0f);
    // Large enough to show if the sum went on to row 2, which would add 100 twice.
    a[2] = 100.0f;
    EXPECT_EQ(quadratic_function(a, M, a), 1.0f);
}

}  // namespace
}  // namespace arraycnv
