#ifndef ARRAYCNV_NORMALISE_GC_ADJUSTMENT_H
#define ARRAYCNV_NORMALISE_GC_ADJUSTMENT_H

#include <cstdint>
#include <vector>

#include "containers/vector.h"
#include "reference_folder/gc_model.h"

namespace arraycnv {

// The regressors of the GC adjustment, fixed for a run: per marker, each usable GC column
// standardised to mean 0 and SD 1 over the markers that have it. A column without spread
// is left out, and columns after the fourth usable one. A marker is complete when it has
// every usable column.
class GcDesign {
public:
    explicit GcDesign(const GcCovariates& gc);

    int markers() const { return static_cast<int>(complete_.size()); }
    int columns() const { return columns_; }
    bool complete(int g) const { return complete_[static_cast<std::size_t>(g)] != 0; }
    // Standardised GC of usable column k at marker g (defined for complete markers).
    float z(int g, int k) const {
        return z_[static_cast<std::size_t>(g) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(k)];
    }

private:
    int columns_ = 0;
    std::vector<float> z_;  // marker-major
    std::vector<std::uint8_t> complete_;
};

// One sample's GC regression.
struct GcFit {
    bool applied = false;        // false: too few markers or no GC trend; LRR kept
    int markers = 0;             // markers the fit used
    std::vector<double> slopes;  // the robust linear fit: per usable column
    std::vector<double> knots;   // GC index u = sum of slope x z at the shape's knots
    std::vector<double> levels;  // median LRR at each knot
    double level = 0.0;          // median LRR of the fit markers, which the sample keeps
    double residualScale = 0.0;  // 1.4826 x median |residual| of the linear fit
};

// The sample's LRR with its genomic wave removed. Fit markers: the complete markers whose LRR
// is good (above -100), every k-th of them when there are more than 50,000 (k the smallest
// that leaves at most that many). Step 1, the direction: a robust linear regression of LRR on
// the standardised GC columns (least squares, then six rounds of Tukey's biweight with
// c = 4.685 on the scale 1.4826 x median |residual|) gives the GC index u = sum of slope x z.
// Step 2, the shape: the fit markers in order of u are cut into B equal bins (B = 40, fewer
// for fewer than 10,000 markers: one per 250); each bin gives a knot (its median u) and a
// level (its median LRR); the wave s(u) joins the knots linearly and stays flat beyond the
// outer ones. Every complete marker with a good LRR becomes LRR - s(u) + the fit markers'
// median LRR; other markers keep their value. lrr must hold design.markers() values. When fit
// is given it receives the regression.
Vector<float> GcAdjustedLrr(const Vector<float>& lrr, const GcDesign& design, GcFit* fit = nullptr);

// GcAdjustedLrr in place.
void AdjustLrrForGc(Vector<float>& lrr, const GcDesign& design, GcFit* fit = nullptr);

}  // namespace arraycnv

#endif
