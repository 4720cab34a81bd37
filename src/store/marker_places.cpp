/*
 * Keeps marker names and their places in one array of entries and finds them through a
 * power-of-two array of slots, probed linearly from the low bits of the name's hash. Look-ups read
 * view_ and mask_ whether the records are owned or lie elsewhere, so code that changes the owned
 * containers must end with refresh. Names are added in try_emplace, which has rebuild double the
 * slots before more than half are used.
 */
#include "store/marker_places.h"

#include <cassert>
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

MarkerPlaces& MarkerPlaces::operator=(const MarkerPlaces& other) {
    if (this == &other) return *this;
    entries_ = other.entries_;
    slots_ = other.slots_;
    longText_ = other.longText_;
    owned_ = other.owned_;
    view_ = other.view_;
    mask_ = other.mask_;
    // An owning copy holds its records at new addresses, while the view_ just copied still points
    // into other; a copied view keeps pointing at the outside records.
    if (owned_) refresh();
    return *this;
}

MarkerPlaces& MarkerPlaces::operator=(MarkerPlaces&& other) noexcept {
    if (this == &other) return *this;
    entries_ = std::move(other.entries_);
    slots_ = std::move(other.slots_);
    longText_ = std::move(other.longText_);
    owned_ = other.owned_;
    view_ = other.view_;
    mask_ = other.mask_;
    // A string with short text may move by copying its characters to a new address. other is
    // cleared afterwards so that its view_ no longer points at records it gave away.
    if (owned_) refresh();
    other.clear();
    return *this;
}

MarkerPlaces MarkerPlaces::View(const Records& records) {
    MarkerPlaces table;
    table.owned_ = false;
    table.view_ = records;
    table.mask_ = records.slotCount == 0 ? 0 : records.slotCount - 1;
    return table;
}

void MarkerPlaces::refresh() {
    view_ = Records{entries_.data(), entries_.size(),  slots_.data(),
                    slots_.size(),   longText_.data(), longText_.size()};
    mask_ = slots_.empty() ? 0 : slots_.size() - 1;
}

void MarkerPlaces::clear() {
    entries_ = {};
    slots_ = {};
    longText_ = {};
    owned_ = true;
    refresh();
}

void MarkerPlaces::reserve(std::size_t count) {
    if (entries_.empty() && count > entries_.capacity()) {
        entries_ = {};
        entries_.reserve(count);
        AdviseHugePages(entries_.data(), count * sizeof(Entry));
    }
    entries_.reserve(count);
    // Twice count, rounded up to a power of two: 100 entries give 256 slots, so try_emplace adds
    // them without a rebuild.
    std::size_t slotCount = kFewestSlots;
    while (slotCount < 2 * count) slotCount *= 2;
    if (slotCount > slots_.size()) rebuild(slotCount);
    refresh();
}

// The probe ends at the name or at an empty slot, so the table must have slots and one of them
// must be empty.
std::size_t MarkerPlaces::slotOf(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = mask_;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = view_.slots[i];
        if (slot == 0) return i;
        if (Tag(slot) == Tag(hash) &&
            SameText(NameOf(view_.entries[(slot & kNumberBits) - 1], view_.longText), name))
            return i;
    }
}

const MarkerPlace* MarkerPlaces::find(std::string_view name) const {
    return find(name, Hash(name));
}

const MarkerPlace* MarkerPlaces::find(std::string_view name, std::uint64_t hash) const {
    if (mask_ == 0) return nullptr;
    const std::uint64_t slot = view_.slots[slotOf(name, hash)];
    return slot == 0 ? nullptr : &view_.entries[(slot & kNumberBits) - 1].place;
}

MarkerPlace* MarkerPlaces::find(std::string_view name) {
    return const_cast<MarkerPlace*>(std::as_const(*this).find(name));
}

// With 16 slots, the ninth name gives 2 * 9 > 16 and doubles them to 32. This comes before the
// slot is sought, since rebuild moves slots. The returned pointer holds until entries_ next
// reallocates.
std::pair<MarkerPlace*, bool> MarkerPlaces::try_emplace(std::string_view name, MarkerPlace place) {
    assert(owned_);
    // At most half the slots are in use, so that probes stay short.
    if (2 * (entries_.size() + 1) > slots_.size())
        rebuild(slots_.empty() ? kFewestSlots : 2 * slots_.size());
    const std::uint64_t hash = Hash(name);
    const std::size_t i = slotOf(name, hash);
    if (slots_[i] != 0) return {&entries_[(slots_[i] & kNumberBits) - 1].place, false};
    Entry entry{};
    entry.length = static_cast<std::uint32_t>(name.size());
    if (name.size() <= kHeadBytes) {
        name.copy(entry.head, name.size());
    } else {
        entry.tail = static_cast<std::uint32_t>(longText_.size());
        longText_.append(name);
    }
    entry.place = place;
    entries_.push_back(entry);
    // The size after push_back is the entry number plus 1, so a used slot is never 0, even when
    // the tag is: the first entry stores 1 and is read back as number 0.
    slots_[i] = Tag(hash) | entries_.size();
    refresh();
    return {&entries_.back().place, true};
}

std::pair<MarkerPlace*, bool> MarkerPlaces::insert_or_assign(std::string_view name,
                                                             MarkerPlace place) {
    auto result = try_emplace(name, place);
    if (!result.second) *result.first = place;
    return result;
}

void MarkerPlaces::rebuild(std::size_t slotCount) {
    std::vector<std::uint64_t> fresh;
    fresh.reserve(slotCount);
    AdviseHugePages(fresh.data(), slotCount * sizeof(std::uint64_t));
    fresh.assign(slotCount, 0);
    slots_ = std::move(fresh);
    const std::size_t mask = slotCount - 1;
    // Slots keep only half of the hash, so it is computed again from the name. The entries are
    // distinct, so the first empty slot will do without comparing texts.
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const std::uint64_t hash = Hash(NameOf(entries_[k], longText_.data()));
        std::size_t i = hash & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = Tag(hash) | (k + 1);
    }
    refresh();
}

}  // namespace arraycnv
