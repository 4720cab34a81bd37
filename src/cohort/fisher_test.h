#ifndef ARRAYCNV_COHORT_FISHER_TEST_H
#define ARRAYCNV_COHORT_FISHER_TEST_H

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

}  // namespace arraycnv

#endif
