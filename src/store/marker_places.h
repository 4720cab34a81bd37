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

// Where a marker of the map lies: autosome number and marker index within it.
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
//
// Entries and slots are fixed-width records without pointers, so that a reference image can
// keep the table as it lies in memory and a run can look names up in the mapped image: the
// table owns its records, or (made by View) reads records that live elsewhere and is then
// read-only.
class MarkerPlaces {
public:
    // 32 bytes. A name of at most 16 bytes lies in head (zero padded); a longer one lies in
    // the table's long-name text from tail on.
    struct Entry {
        char head[16];
        std::uint32_t length;
        std::uint32_t tail;
        MarkerPlace place;
    };
    static constexpr std::size_t kHeadBytes = sizeof(Entry::head);

    // Where the records of a table lie, for writing them out and for View.
    struct Records {
        const Entry* entries = nullptr;
        std::size_t entryCount = 0;
        const std::uint64_t* slots = nullptr;
        std::size_t slotCount = 0;  // 0 or a power of two
        const char* longText = nullptr;
        std::size_t longTextSize = 0;
    };

    MarkerPlaces() = default;
    MarkerPlaces(const MarkerPlaces& other) { *this = other; }
    MarkerPlaces& operator=(const MarkerPlaces& other);
    // A moved-from table is empty.
    MarkerPlaces(MarkerPlaces&& other) noexcept { *this = std::move(other); }
    MarkerPlaces& operator=(MarkerPlaces&& other) noexcept;

    // A read-only table over records that must outlive it (their slot count a power of two,
    // every slot's entry number within the entries: the caller checks).
    static MarkerPlaces View(const Records& records);
    Records records() const { return view_; }

    std::size_t size() const { return view_.entryCount; }
    bool empty() const { return view_.entryCount == 0; }

    // Name and place of the k-th entry added.
    std::string_view nameAt(std::size_t k) const {
        return NameOf(view_.entries[k], view_.longText);
    }
    MarkerPlace placeAt(std::size_t k) const { return view_.entries[k].place; }

    void clear();
    // Room for count entries without growing the table.
    void reserve(std::size_t count);

    // The place of name, or nullptr when the table does not hold it.
    const MarkerPlace* find(std::string_view name) const;
    MarkerPlace* find(std::string_view name);

    // Look-up in steps, for a reader that has many names to find: Hash(name), then
    // prefetchSlot and later prefetchEntry for the hash of each of a batch of names, then
    // find(name, hash) for each; the cache misses of the batch overlap instead of adding up.
    // find(name, Hash(name)) is find(name); the prefetches change nothing but timing.
    static std::uint64_t Hash(std::string_view name);
    void prefetchSlot(std::uint64_t hash) const {
        if (mask_ != 0) PrefetchLine(view_.slots + (hash & mask_));
    }
    // The entry that the name's first slot points to (a name on a longer probe chain, or
    // one of another name whose hash shares that slot, is fetched when find reaches it).
    void prefetchEntry(std::uint64_t hash) const {
        if (mask_ == 0) return;
        const std::uint64_t slot = view_.slots[hash & mask_];
        if (slot == 0) return;
        const char* entry = reinterpret_cast<const char*>(view_.entries +
                                                          ((slot & 0xFFFFFFFFu) - 1));
        PrefetchLine(entry);
        PrefetchLine(entry + sizeof(Entry) - 1);
    }
    const MarkerPlace* find(std::string_view name, std::uint64_t hash) const;
    // Adds name with place unless name is there already; the entry's place and whether it
    // was added. Only for a table that owns its records.
    std::pair<MarkerPlace*, bool> try_emplace(std::string_view name, MarkerPlace place);
    std::pair<MarkerPlace*, bool> emplace(std::string_view name, MarkerPlace place) {
        return try_emplace(name, place);
    }
    std::pair<MarkerPlace*, bool> insert_or_assign(std::string_view name, MarkerPlace place);
    MarkerPlace& operator[](std::string_view name) {
        return *try_emplace(name, MarkerPlace{}).first;
    }

private:
    static std::string_view NameOf(const Entry& entry, const char* longText) {
        return entry.length <= kHeadBytes ? std::string_view(entry.head, entry.length)
                                          : std::string_view(longText + entry.tail, entry.length);
    }
    // The slot of name: the one holding it, or the empty one where it would go.
    std::size_t slotOf(std::string_view name, std::uint64_t hash) const;
    void rebuild(std::size_t slotCount);
    // Points view_ at the owned records after they changed.
    void refresh();

    std::vector<Entry> entries_;
    // 0: empty; else the hash's high 32 bits above (entry number + 1).
    std::vector<std::uint64_t> slots_;
    std::string longText_;
    bool owned_ = true;
    Records view_;
    std::size_t mask_ = 0;  // slot count - 1; 0 while there are no slots
};

}  // namespace arraycnv

#endif
