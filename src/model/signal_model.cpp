/*
 * Picks a marker's BAF spread by its cluster centre; 2 of 4 copies counts as 1/2.
 */
#include "model/signal_model.h"

namespace arraycnv {

double SignalModel::BafSd(int copies, int bAlleles) const {
    if (bAlleles == 0 || bAlleles == copies) return bafSdHomozygous;
    if (2 * bAlleles == copies) return bafSdHalf;
    if (copies == 3) return bafSdThird;
    return bafSdQuarter;
}

}  // namespace arraycnv
