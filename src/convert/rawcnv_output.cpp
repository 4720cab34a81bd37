#include "convert/rawcnv_output.h"

#include "convert/call_kind.h"
#include "formats/results_float.h"
#include "store/chromosome_number.h"

namespace arraycnv {
namespace {

// Hidden-state numbers of the usual six-state copy-number model: state 1 is copy number 0,
// 2 is 1, 3 is 2, 4 is 2 with loss of heterozygosity, 5 is 3 and 6 is 4.
int StateOf(int copyNumber) { return copyNumber <= 2 ? copyNumber + 1 : 5; }

}  // namespace

std::string RawcnvText(const std::vector<ResultRow>& rows) {
    for (const ResultRow& row : rows) CheckCallInterval(row);
    std::string text;
    for (const ResultRow& row : rows) {
        const int copyNumber = CopyNumberOf(row);
        text += "chr" + ChromosomeText(row.chr) + ':' + std::to_string(row.startPosition) + '-' +
                std::to_string(row.endPosition) + " numsnp=" + std::to_string(row.markerCount) +
                " length=" + std::to_string(row.lengthBp) + " state" +
                std::to_string(StateOf(copyNumber)) + ",cn=" + std::to_string(copyNumber) + ' ' +
                row.sample + " startsnp=" + row.firstName + " endsnp=" + row.lastName +
                " conf=" + ResultsFloatText(row.secondScore) + '\n';
    }
    return text;
}

}  // namespace arraycnv
