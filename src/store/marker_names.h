#ifndef ARRAYCNV_STORE_MARKER_NAMES_H
#define ARRAYCNV_STORE_MARKER_NAMES_H

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arraycnv {

// The names of consecutive markers, read in place: name i is the text from offsets[i] to
// offsets[i + 1]. A view; the text and offsets live in a MarkerNameList or a mapped
// reference image, which must outlive it.
class MarkerNames {
public:
    MarkerNames() = default;
    MarkerNames(const char* text, const std::uint32_t* offsets, int count)
        : text_(text), offsets_(offsets), count_(count) {}

    int dim() const { return count_; }
    int size() const { return count_; }
    std::string_view operator[](int i) const {
        assert(i >= 0 && i < count_);
        return {text_ + offsets_[i], offsets_[i + 1] - offsets_[i]};
    }

private:
    const char* text_ = nullptr;
    const std::uint32_t* offsets_ = nullptr;
    int count_ = 0;
};

// Owns the names of a marker list, added in order, as one block of text and its offsets.
class MarkerNameList {
public:
    MarkerNameList() : offsets_(1, 0) {}
    template <typename Names>
    static MarkerNameList Of(const Names& names) {
        MarkerNameList list;
        for (const auto& name : names) list.add(name);
        return list;
    }

    void reserve(std::size_t names, std::size_t bytes) {
        offsets_.reserve(names + 1);
        text_.reserve(bytes);
    }
    void add(std::string_view name) {
        text_.append(name);
        offsets_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    int size() const { return static_cast<int>(offsets_.size()) - 1; }

    // count names from the first-th on.
    MarkerNames names(int first, int count) const {
        return MarkerNames(text_.data(), offsets_.data() + first, count);
    }
    MarkerNames names() const { return names(0, size()); }

private:
    std::string text_;
    std::vector<std::uint32_t> offsets_;
};

}  // namespace arraycnv

#endif
