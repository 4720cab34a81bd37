#ifndef ARRAYCNV_STORE_MARKER_PLACES_H
#define ARRAYCNV_STORE_MARKER_PLACES_H

#include <cstddef>
#include <cstdint>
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
    // Adds name with place unless name is there already; the entry and whether it was added.
    std::pair<iterator, bool> try_emplace(std::string name, MarkerPlace place);
    std::pair<iterator, bool> emplace(std::string name, MarkerPlace place) {
        return try_emplace(std::move(name), place);
    }
    std::pair<iterator, bool> insert_or_assign(std::string name, MarkerPlace place);
    MarkerPlace& operator[](std::string name) { return try_emplace(std::move(name), MarkerPlace{}).first->second; }

private:
    static std::uint64_t Hash(std::string_view name);
    // The slot of name: the one holding it, or the empty one where it would go.
    std::size_t slotOf(std::string_view name, std::uint64_t hash) const;
    void rebuild(std::size_t slotCount);

    std::vector<value_type> entries_;
    // 0: empty; else the hash's high 32 bits above (entry number + 1).
    std::vector<std::uint64_t> slots_;
};

}  // namespace arraycnv

#endif
