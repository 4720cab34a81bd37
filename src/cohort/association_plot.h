#ifndef ARRAYCNV_COHORT_ASSOCIATION_PLOT_H
#define ARRAYCNV_COHORT_ASSOCIATION_PLOT_H

#include <string>
#include <vector>

namespace arraycnv {

// One region's test, as the plot places it.
struct PlottedTest {
    int chr = 0;  // store/chromosome_number.h's number; 0 for a contig it does not know
    long long position = 0;
    double p = 1.0;     // drawn along the genome
    double midP = 1.0;  // drawn against the uniform quantiles
    bool inQq = true;   // whether the QQ plot draws it (the genomic inflation's tests)
};

// An SVG picture, 1000 x 420: on the left the QQ plot of the inQq tests' mid-p-values (-log10 of
// each against -log10 of the uniform quantile i / (n + 1), with the diagonal), titled with
// the genomic inflation; on the right the Manhattan plot of -log10 p along the genome,
// chromosomes side by side by number, each as wide as its greatest position, alternately
// shaded.
std::string AssociationPlotSvg(const std::vector<PlottedTest>& tests, double inflation);

}  // namespace arraycnv

#endif
