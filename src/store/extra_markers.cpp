/*
 * Moves the names into the table before indexing them, so the views point at its own strings.
 */
#include "store/extra_markers.h"

namespace arraycnv {

ExtraMarkerTable::ExtraMarkerTable(std::vector<std::string> names) : names_(std::move(names)) {
    index_.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) index_.emplace(names_[i], static_cast<int>(i));
}

}  // namespace arraycnv
