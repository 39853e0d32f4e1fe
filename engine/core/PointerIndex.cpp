/*
 * Maps addresses to places in a flat table, where a key sits in its home slot or, if that is
 * taken, in the next free one, wrapping at the end. Lookup, insertion and removal share one probe,
 * which ends at the key or at the first empty entry. Insertion grows the table before it passes
 * half full, so the probe has an empty entry to end at.
 */
#include "engine/core/PointerIndex.hpp"

#include <algorithm>
#include <bit>

namespace Engine::detail {

std::size_t PointerIndex::Home(const void* key) const {
    // Fibonacci hashing spreads the aligned addresses over the table.
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (entries_.size() - 1);
}

std::size_t PointerIndex::Probe(const void* key) const {
    std::size_t mask = entries_.size() - 1;
    std::size_t i = Home(key);
    while (entries_[i].key && entries_[i].key != key) i = (i + 1) & mask;
    return i;
}

std::int32_t PointerIndex::Find(const void* key) const {
    if (entries_.empty()) return -1;
    const Entry& entry = entries_[Probe(key)];
    return entry.key ? entry.place : -1;
}

void PointerIndex::Set(const void* key, std::int32_t place) {
    if ((size_ + 1) * 2 > entries_.size()) Grow();
    Entry& entry = entries_[Probe(key)];
    if (!entry.key) {
        entry.key = key;
        ++size_;
    }
    entry.place = place;
}

void PointerIndex::Erase(const void* key) {
    if (entries_.empty()) return;
    std::size_t mask = entries_.size() - 1;
    std::size_t hole = Probe(key);
    if (!entries_[hole].key) return;
    entries_[hole] = {};
    --size_;
    // Entries after the hole that could sit in it move back, so probes never stop early.
    for (std::size_t i = (hole + 1) & mask; entries_[i].key; i = (i + 1) & mask) {
        std::size_t home = Home(entries_[i].key);
        // True when home lies outside the wrapped range (hole, i]. With 16 slots, hole 15 and i 1,
        // an entry with home 15 moves back, while one with home 0 stays.
        bool reachable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
        if (!reachable) continue;
        entries_[hole] = entries_[i];
        entries_[i] = {};
        hole = i;
    }
}

void PointerIndex::Clear() {
    for (Entry& entry : entries_) entry = {};
    size_ = 0;
}

void PointerIndex::Reserve(std::size_t count) {
    while (entries_.size() < 2 * count) Grow();
}

void PointerIndex::Grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.resize(std::max<std::size_t>(16, std::bit_ceil(old.size() * 2)));
    // Set counts the entries again; the doubled table keeps it from growing within this loop.
    size_ = 0;
    for (const Entry& entry : old)
        if (entry.key) Set(entry.key, entry.place);
}

} // namespace Engine::detail
