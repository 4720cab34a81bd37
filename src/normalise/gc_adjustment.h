#ifndef ARRAYCNV_NORMALISE_GC_ADJUSTMENT_H
#define ARRAYCNV_NORMALISE_GC_ADJUSTMENT_H

#include <cstdint>
#include <vector>

#include "containers/vector.h"
#include "store/gc_model.h"

namespace arraycnv {

// The regressors of the GC adjustment, fixed for a run: per marker, each usable GC column
// standardised to mean 0 and SD 1 over the markers that have it. A column without spread
// is left out. A marker is complete when it has every usable column.
class GcDesign {
public:
    explicit GcDesign(const GcCovariates& gc);

    int markers() const { return static_cast<int>(complete_.size()); }
    int columns() const { return columns_; }
    // Regression terms: the intercept, then z and z^2 of every usable column.
    int terms() const { return 1 + 2 * columns_; }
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
    bool applied = false;               // false: too few markers or a singular fit; LRR kept
    int markers = 0;                    // markers the fit used
    std::vector<double> coefficients;   // per term, as GcDesign::terms() orders them
    double residualScale = 0.0;         // 1.4826 x median |residual| of the last fit
};

// The sample's LRR with its genomic wave removed: lrr minus the GC part of a robust
// regression of LRR on the GC terms (intercept, z and z^2 per column; least squares, then six
// rounds of Tukey's biweight with c = 4.685 on the scale 1.4826 x median |residual|), fit on
// the complete markers whose LRR is good (above -100). The intercept stays, so the LRR keeps
// its level. Markers that are not complete or whose LRR is not good keep their value. lrr
// must hold design.markers() values. When fit is given it receives the regression.
Vector<float> GcAdjustedLrr(const Vector<float>& lrr, const GcDesign& design, GcFit* fit = nullptr);

// GcAdjustedLrr in place.
void AdjustLrrForGc(Vector<float>& lrr, const GcDesign& design, GcFit* fit = nullptr);

}  // namespace arraycnv

#endif
