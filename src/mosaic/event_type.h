#ifndef ARRAYCNV_MOSAIC_EVENT_TYPE_H
#define ARRAYCNV_MOSAIC_EVENT_TYPE_H

namespace arraycnv {

// What a mosaic event is. Roh: a copy-neutral loss of heterozygosity in (nearly) every cell,
// germline (a run of homozygosity) rather than clonal.
enum class MosaicType { Loss, Gain, CnLoh, Undetermined, Roh };

// "loss", "gain", "cnloh", "undetermined" or "roh".
const char* MosaicTypeName(MosaicType type);

// BAF deviation |B fraction - 1/2| of heterozygous markers in an event of the type in a share
// f of the cells: loss f / (2 (2 - f)), gain f / (2 (2 + f)), CN-LOH f / 2.
double DeviationOfEvent(MosaicType type, double f);

// Mean LRR shift of such an event: compression x log2(copies / 2) with 2 - f, 2 + f or 2
// copies.
double LrrShiftOfEvent(MosaicType type, double f, double compression);

// An event's type and cell fraction, fitted to its measured BAF deviation and LRR shift.
struct EventFit {
    MosaicType type = MosaicType::Undetermined;
    double cellFraction = 0.0;
};

// The loss, gain or CN-LOH and cell fraction f in (0, 1] whose deviation and LRR shift are
// closest to bdev and lrrShift, each in units of its standard error (sdBdev, sdLrr): the
// least sum of squares over f in steps of 0.005. Undetermined (with the best type's f) when
// another type fits within kTypeMargin of it. A CN-LOH with f >= kGermlineFraction is Roh.
EventFit FitEventType(double bdev, double sdBdev, double lrrShift, double sdLrr,
                      double compression);

// Difference of the sums of squares below which two types are not told apart.
inline constexpr double kTypeMargin = 4.0;
// Cell fraction from which an event is taken as present in every cell.
inline constexpr double kGermlineFraction = 0.8;

}  // namespace arraycnv

#endif
