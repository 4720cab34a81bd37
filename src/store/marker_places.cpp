#include "store/marker_places.h"

#include <functional>

#include "store/huge_pages.h"

namespace arraycnv {
namespace {

constexpr std::uint64_t kNumberBits = 0xFFFFFFFFu;
constexpr std::size_t kFewestSlots = 16;

std::uint64_t Tag(std::uint64_t hash) { return hash & ~kNumberBits; }

}  // namespace

std::uint64_t MarkerPlaces::Hash(std::string_view name) {
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(name));
}

void MarkerPlaces::clear() {
    entries_ = {};
    slots_ = {};
    mask_ = 0;
}

void MarkerPlaces::reserve(std::size_t count) {
    if (entries_.empty() && count > entries_.capacity()) {
        entries_ = {};
        entries_.reserve(count);
        AdviseHugePages(entries_.data(), count * sizeof(value_type));
    }
    entries_.reserve(count);
    std::size_t slotCount = kFewestSlots;
    while (slotCount < 2 * count) slotCount *= 2;
    if (slotCount > slots_.size()) rebuild(slotCount);
}

std::size_t MarkerPlaces::slotOf(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) return i;
        if (Tag(slot) == Tag(hash) && SameText(entries_[(slot & kNumberBits) - 1].first, name)) return i;
    }
}

MarkerPlaces::const_iterator MarkerPlaces::find(std::string_view name) const {
    return find(name, Hash(name));
}

MarkerPlaces::const_iterator MarkerPlaces::find(std::string_view name, std::uint64_t hash) const {
    if (slots_.empty()) return end();
    const std::uint64_t slot = slots_[slotOf(name, hash)];
    return slot == 0 ? end() : begin() + static_cast<std::ptrdiff_t>((slot & kNumberBits) - 1);
}

MarkerPlaces::iterator MarkerPlaces::find(std::string_view name) {
    const const_iterator found = std::as_const(*this).find(name);
    return begin() + (found - entries_.cbegin());
}

std::pair<MarkerPlaces::iterator, bool> MarkerPlaces::try_emplace(std::string name,
                                                                  MarkerPlace place) {
    // At most half the slots are in use, so that probes stay short.
    if (2 * (entries_.size() + 1) > slots_.size())
        rebuild(slots_.empty() ? kFewestSlots : 2 * slots_.size());
    const std::uint64_t hash = Hash(name);
    const std::size_t i = slotOf(name, hash);
    if (slots_[i] != 0)
        return {begin() + static_cast<std::ptrdiff_t>((slots_[i] & kNumberBits) - 1), false};
    entries_.emplace_back(std::move(name), place);
    slots_[i] = Tag(hash) | entries_.size();
    return {end() - 1, true};
}

std::pair<MarkerPlaces::iterator, bool> MarkerPlaces::insert_or_assign(std::string name,
                                                                       MarkerPlace place) {
    auto result = try_emplace(std::move(name), place);
    if (!result.second) result.first->second = place;
    return result;
}

void MarkerPlaces::rebuild(std::size_t slotCount) {
    std::vector<std::uint64_t> fresh;
    fresh.reserve(slotCount);
    AdviseHugePages(fresh.data(), slotCount * sizeof(std::uint64_t));
    fresh.assign(slotCount, 0);
    slots_ = std::move(fresh);
    mask_ = slotCount - 1;
    const std::size_t mask = slotCount - 1;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const std::uint64_t hash = Hash(entries_[k].first);
        std::size_t i = hash & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = Tag(hash) | (k + 1);
    }
}

}  // namespace arraycnv
