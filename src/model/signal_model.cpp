#include "model/signal_model.h"

#include <algorithm>

namespace arraycnv {

double SignalModel::BafSd(int copies, int bAlleles) const {
    if (bAlleles == 0 || bAlleles == copies) return bafSdHomozygous;
    if (2 * bAlleles == copies) return bafSdHalf;
    if (copies == 3) return bafSdThird;
    return bafSdQuarter;
}

float DrawLrr(Rng& rng, const SignalModel& model, int cn) {
    return static_cast<float>(model.lrrMean[cn] + model.lrrSd[cn] * rng.normal());
}

float DrawBaf(Rng& rng, const SignalModel& model, int cn, int bAlleles) {
    if (cn == 0) return static_cast<float>(rng.uniform());
    if (rng.uniform() < model.outlierFraction) return static_cast<float>(rng.uniform());
    const double centre = static_cast<double>(bAlleles) / cn;
    const double b = centre + model.BafSd(cn, bAlleles) * rng.normal();
    return static_cast<float>(std::clamp(b, 0.0, 1.0));
}

}  // namespace arraycnv
