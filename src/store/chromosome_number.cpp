/*
 * Converts chromosome labels to numbers and back, dropping any "chr" prefix on the way.
 */
#include "store/chromosome_number.h"

#include "text_io/text_fields.h"

namespace arraycnv {

int ChromosomeNumberOfLabel(std::string_view label) {
    if (label.starts_with("chr")) label.remove_prefix(3);
    if (label == "X") return kChromosomeX;
    // "07" fails on its first character and "100" on its length, so the number of X cannot be
    // entered as digits.
    if (label == "Y") return kChromosomeY;
    // Plain decimal only: no sign, no leading zero.
    if (label.empty() || label.size() > 2 || label[0] < '1' || label[0] > '9') return 0;
    int chr = 0;
    if (!ParseInt(label, chr) || chr < 1 || chr > kMostAutosomes) return 0;
    return chr;
}

std::string ChromosomeText(int chr) {
    if (chr == kChromosomeX) return "X";
    if (chr == kChromosomeY) return "Y";
    return std::to_string(chr);
}

}  // namespace arraycnv
