#ifndef ARRAYCNV_STORE_MARKER_PLACES_H
#define ARRAYCNV_STORE_MARKER_PLACES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace arraycnv {

// Where a marker of the map lies: chromosome number (1-22) and marker index within it.
struct MarkerPlace {
    int chr = 0;
    int index = 0;
};

// Asks for the cache line at address ahead of its use; changes nothing but timing. On x86 an
// explicit instruction: GCC 12 silently drops a __builtin_prefetch whose address it computes
// after a test of the table's state, which is where a look-up's prefetches are.
inline void PrefetchLine(const void* address) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    asm volatile("prefetcht0 (%0)" : : "r"(address));
#elif defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Whether two texts are the same. Marker names are mostly 8 to 16 bytes long, compared here
// as two overlapping words instead of through a library call.
inline bool SameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n >= 8 && n <= 16) {
        std::uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a.data(), 8);
        std::memcpy(&b0, b.data(), 8);
        std::memcpy(&a1, a.data() + n - 8, 8);
        std::memcpy(&b1, b.data() + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    return std::memcmp(a.data(), b.data(), n) == 0;
}

// Marker name -> place. A sample file in an order other than the map's needs one look-up per
// record among half a million names; here the entries lie in one array, in the order they
// were added, and are found through an open-addressing table of slots, each holding part of
// the name's hash and the entry's number. A look-up then costs one or two cache misses, where
// a table of linked nodes costs three or four. Entries are never removed.
class MarkerPlaces {
public:
    using value_type = std::pair<std::string, MarkerPlace>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    MarkerPlaces() = default;
    MarkerPlaces(const MarkerPlaces&) = default;
    MarkerPlaces& operator=(const MarkerPlaces&) = default;
    // A moved-from table is empty, its mask too.
    MarkerPlaces(MarkerPlaces&& other) noexcept
        : entries_(std::move(other.entries_)), slots_(std::move(other.slots_)),
          mask_(std::exchange(other.mask_, 0)) {
        other.entries_.clear();
        other.slots_.clear();
    }
    MarkerPlaces& operator=(MarkerPlaces&& other) noexcept {
        entries_ = std::move(other.entries_);
        slots_ = std::move(other.slots_);
        mask_ = std::exchange(other.mask_, 0);
        other.entries_.clear();
        other.slots_.clear();
        return *this;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    void clear();
    // Room for count entries without growing the table.
    void reserve(std::size_t count);

    const_iterator find(std::string_view name) const;
    iterator find(std::string_view name);

    // Look-up in steps, for a reader that has many names to find: Hash(name), then
    // prefetchSlot and later prefetchEntry for the hash of each of a batch of names, then
    // find(name, hash) for each; the cache misses of the batch overlap instead of adding up.
    // find(name, Hash(name)) is find(name); the prefetches change nothing but timing.
    static std::uint64_t Hash(std::string_view name);
    void prefetchSlot(std::uint64_t hash) const {
        if (mask_ != 0) PrefetchLine(slots_.data() + (hash & mask_));
    }
    // The entry that the name's first slot points to (a name on a longer probe chain, or
    // one of another name whose hash shares that slot, is fetched when find reaches it).
    void prefetchEntry(std::uint64_t hash) const {
        if (mask_ == 0) return;
        const std::uint64_t slot = slots_[hash & mask_];
        if (slot == 0) return;
        const char* entry = reinterpret_cast<const char*>(&entries_[(slot & 0xFFFFFFFFu) - 1]);
        PrefetchLine(entry);
        PrefetchLine(entry + sizeof(value_type) - 1);
    }
    const_iterator find(std::string_view name, std::uint64_t hash) const;
    // Adds name with place unless name is there already; the entry and whether it was added.
    std::pair<iterator, bool> try_emplace(std::string name, MarkerPlace place);
    std::pair<iterator, bool> emplace(std::string name, MarkerPlace place) {
        return try_emplace(std::move(name), place);
    }
    std::pair<iterator, bool> insert_or_assign(std::string name, MarkerPlace place);
    MarkerPlace& operator[](std::string name) { return try_emplace(std::move(name), MarkerPlace{}).first->second; }

private:
    // The slot of name: the one holding it, or the empty one where it would go.
    std::size_t slotOf(std::string_view name, std::uint64_t hash) const;
    void rebuild(std::size_t slotCount);

    std::vector<value_type> entries_;
    // 0: empty; else the hash's high 32 bits above (entry number + 1).
    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;  // slot count - 1; 0 while there are no slots
};

}  // namespace arraycnv

#endif
