#pragma once
// Places of items in a list by their address, found in constant time: an
// open-addressing table (linear probing, deletion by shifting back). It
// grows with the most entries it held, so once warmed up it never allocates.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine::detail {

class PointerIndex {
public:
    // The place of `key`, or -1.
    std::int32_t Find(const void* key) const;
    // Sets the place of `key` (adds it when it is not there).
    void Set(const void* key, std::int32_t place);
    void Erase(const void* key);
    // Room for `count` entries without growing.
    void Reserve(std::size_t count);
    void Clear();
    std::size_t Size() const { return size_; }

private:
    struct Entry {
        const void* key = nullptr;
        std::int32_t place = -1;
    };
    std::size_t Home(const void* key) const;
    std::size_t Probe(const void* key) const; // the entry of `key`, or the empty one where it would go
    void Grow();

    std::vector<Entry> entries_; // size a power of two, at most half full
    std::size_t size_ = 0;
};

} // namespace Engine::detail
