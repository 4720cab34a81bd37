#ifndef ARRAYCNV_COHORT_FISHER_TEST_H
#define ARRAYCNV_COHORT_FISHER_TEST_H

#include <vector>

namespace arraycnv {

// Two-sided p-value of Fisher's exact test of the 2 x 2 table (a b / c d): the summed
// probability, under fixed margins, of every table no likelier than the one observed (a
// relative tolerance of 1e-7 counts tables of equal probability alike).
double FisherExactP(int a, int b, int c, int d);

// The two-sided p-value and the mid-p-value: p less half the probability of the tables as
// likely as the one observed, which takes out the exact test's conservatism of a discrete
// statistic, so that null mid-p-values are uniform on average.
struct FisherPValues {
    double p = 1.0;
    double midP = 1.0;
};
FisherPValues FisherExactTest(int a, int b, int c, int d);

// One table of the exact test's null: its mid-p-value and its hypergeometric probability.
struct NullMidP {
    double midP = 1.0;
    double probability = 0.0;
};

// The null distribution of the mid-p-value of FisherExactTest for the margins of a table of n
// samples, rowTotal of them in the first row and columnTotal in the first column: every table
// of those margins whose probability is at least minProbability (those below cannot move a
// median), with the tolerance of FisherExactTest. In order of the top-left cell.
std::vector<NullMidP> FisherMidPNull(int rowTotal, int columnTotal, int n,
                                     double minProbability = 1e-12);

}  // namespace arraycnv

#endif
