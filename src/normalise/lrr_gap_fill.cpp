#include "normalise/lrr_gap_fill.h"

namespace arraycnv {

namespace {

// A missing first value takes the first good raw value, so that the pass below centres it
// and fills the leading run with it. Index 0 is never searched for the last good value.
void seedEnds(Vector<float>& lrr) {
    const int n = lrr.dim();
    if (IsMissingLrr(lrr[0])) {
        for (int i = 1; i < n; ++i) {
            if (IsGoodLrr(lrr[i])) {
                lrr[0] = lrr[i];
                break;
            }
        }
    }
    if (IsMissingLrr(lrr[n - 1])) {
        for (int k = n - 2; k >= 1; --k) {
            if (IsGoodLrr(lrr[k])) {
                lrr[n - 1] = lrr[k];
                break;
            }
        }
    }
}

}  // namespace

void FillAndCentreLrr(Vector<float>& lrr, float med) {
    const int n = lrr.dim();
    if (n == 0) return;
    seedEnds(lrr);

    bool inRun = false;
    int lastGood = 0;
    float* v = lrr.data();
    for (int j = 0; j < n; ++j) {
        // Each test reads the value as the previous one left it: a value pushed below -100 by
        // centring opens a run.
        if (!inRun && IsGoodLrr(v[j])) {
            lastGood = j;
            v[j] = v[j] - med;
        }
        if (IsMissingLrr(v[j]) && !inRun) inRun = true;
        if (inRun && IsGoodLrr(v[j])) {
            v[j] = v[j] - med;
            const float fill = (v[lastGood] + v[j]) / 2.0f;
            for (int m = lastGood + 1; m < j; ++m) v[m] = fill;
            lastGood = j;
            inRun = false;
        }
    }
}

}  // namespace arraycnv
