/*
 * Decides which kind of copy-number event best explains a measured BAF deviation and LRR shift,
 * and in what fraction of cells. FitEventType compares the measurements with the values that
 * DeviationOfEvent and LrrShiftOfEvent predict over a grid of fractions, so the two must describe
 * the same mixture of cells.
 */
#include "mosaic/event_type.h"

#include <cmath>
#include <limits>

namespace arraycnv {

const char* MosaicTypeName(MosaicType type) {
    switch (type) {
        case MosaicType::Loss:
            return "loss";
        case MosaicType::Gain:
            return "gain";
        case MosaicType::CnLoh:
            return "cnloh";
        case MosaicType::Roh:
            return "roh";
        case MosaicType::Undetermined:
            break;
    }
    return "undetermined";
}

double DeviationOfEvent(MosaicType type, double f) {
    switch (type) {
        case MosaicType::Loss:
            // Cells that lost a copy leave 2 - f copies on average, and the kept allele's share is
            // 1 / (2 - f). At f = 0.5 that is 0.667, a deviation of 0.167; a gain gives 0.1.
            return f / (2.0 * (2.0 - f));
        case MosaicType::Gain:
            return f / (2.0 * (2.0 + f));
        default:
            return f / 2.0;
    }
}

double LrrShiftOfEvent(MosaicType type, double f, double compression) {
    switch (type) {
        case MosaicType::Loss:
            return compression * std::log2((2.0 - f) / 2.0);
        case MosaicType::Gain:
            return compression * std::log2((2.0 + f) / 2.0);
        default:
            return 0.0;
    }
}

EventFit FitEventType(double bdev, double sdBdev, double lrrShift, double sdLrr,
                      double compression) {
    constexpr MosaicType kTypes[] = {MosaicType::Loss, MosaicType::Gain, MosaicType::CnLoh};
    double bestSum = std::numeric_limits<double>::infinity(), nextSum = bestSum;
    EventFit best;
    for (const MosaicType type : kTypes) {
        double typeSum = std::numeric_limits<double>::infinity(), typeF = 0.0;
        // Fractions run from 0.005 to 1; at 0 the types would predict the same values. Both SDs
        // must be above zero.
        for (int step = 1; step <= 200; ++step) {
            const double f = step * 0.005;
            const double zb = (DeviationOfEvent(type, f) - bdev) / sdBdev;
            const double zl = (LrrShiftOfEvent(type, f, compression) - lrrShift) / sdLrr;
            const double sum = zb * zb + zl * zl;
            if (sum < typeSum) {
                typeSum = sum;
                typeF = f;
            }
        }
        if (typeSum < bestSum) {
            nextSum = bestSum;
            bestSum = typeSum;
            best = {type, typeF};
        } else if (typeSum < nextSum) {
            nextSum = typeSum;
        }
    }
    // Two types that fit almost equally well give no verdict, though the better one's cell
    // fraction is still returned.
    if (nextSum - bestSum < kTypeMargin) {
        best.type = MosaicType::Undetermined;
    } else if (best.type == MosaicType::CnLoh && best.cellFraction >= kGermlineFraction) {
        best.type = MosaicType::Roh;
    }
    return best;
}

}  // namespace arraycnv
