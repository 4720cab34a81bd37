#ifndef ARRAYCNV_STORE_EXTRA_MARKERS_H
#define ARRAYCNV_STORE_EXTRA_MARKERS_H

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace arraycnv {

// Markers a sample file is read for besides the map's (chromosome X's, for the sex check):
// a small name table, looked up only for the records whose name the map does not hold.
class ExtraMarkerTable {
public:
    // The names, in the order of their index; a repeated name keeps its first index.
    explicit ExtraMarkerTable(std::vector<std::string> names);
    // The index holds views of the names: moving keeps them where they are, a copy would not.
    ExtraMarkerTable(const ExtraMarkerTable&) = delete;
    ExtraMarkerTable& operator=(const ExtraMarkerTable&) = delete;
    ExtraMarkerTable(ExtraMarkerTable&&) = default;
    ExtraMarkerTable& operator=(ExtraMarkerTable&&) = default;

    // The index of name, or -1.
    int find(std::string_view name) const {
        const auto it = index_.find(name);
        return it == index_.end() ? -1 : it->second;
    }
    int size() const { return static_cast<int>(names_.size()); }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string_view, int> index_;  // views of names_
};

// One sample's values of the extra markers, by their index; a marker the file lacks, or whose
// record holds no number, is NaN in both.
struct ExtraSignals {
    std::vector<float> lrr;
    std::vector<float> baf;
};

}  // namespace arraycnv

#endif
