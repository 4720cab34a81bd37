#include "convert/call_kind.h"

namespace arraycnv {

int CopyNumberOf(const ResultRow& row) {
    switch (row.type) {
        case kHomozygousDeletionType: return 0;
        case kDeletionType: return 1;
        default: return 3;
    }
}

bool IsDeletion(const ResultRow& row) { return row.type != kDuplicationType; }

}  // namespace arraycnv
