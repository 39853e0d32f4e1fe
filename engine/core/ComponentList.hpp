#pragma once
// The components a system drives, in the order they joined. Safe to change
// while it is walked: a component that leaves during a walk is skipped, one
// that joins is first visited by the next walk.
//
// Joining and leaving take constant time: the list knows each component's
// place, and one that leaves leaves a hole that the next walk or read
// squeezes out (a walk visits every entry anyway).
#include "engine/core/PointerIndex.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

template <class T> class ComponentList {
public:
    void Add(T& item) {
        if (places_.Find(&item) >= 0) return;
        places_.Set(&item, static_cast<std::int32_t>(items_.size()));
        items_.push_back(&item);
    }
    void Remove(T& item) {
        std::int32_t place = places_.Find(&item);
        if (place < 0) return;
        items_[static_cast<std::size_t>(place)] = nullptr;
        places_.Erase(&item);
        ++holes_;
        // Without walks or reads the holes still go once they are half the list.
        if (2 * holes_ >= items_.size()) Compact();
    }
    bool Contains(const T& item) const { return places_.Find(&item) >= 0; }
    // Room for `count` components at once, so that joining never allocates below it.
    void Reserve(std::size_t count) {
        items_.reserve(count);
        places_.Reserve(count);
    }

    template <class Visit> void ForEach(Visit visit) {
        ++walking_;
        std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (T* item = items_[i]) visit(*item);
        --walking_;
        Compact();
    }

    // Live entries in order; holes appear only during a walk.
    const std::vector<T*>& Items() const {
        Compact();
        return items_;
    }

private:
    void Compact() const {
        if (holes_ == 0 || walking_ > 0) return;
        std::size_t kept = 0;
        for (T* item : items_) {
            if (!item) continue;
            places_.Set(item, static_cast<std::int32_t>(kept));
            items_[kept++] = item;
        }
        items_.resize(kept);
        holes_ = 0;
    }

    // Squeezing holes out on a read changes nothing a reader can see.
    mutable std::vector<T*> items_;
    mutable detail::PointerIndex places_;
    int walking_ = 0;
    mutable std::size_t holes_ = 0;
};

} // namespace Engine
