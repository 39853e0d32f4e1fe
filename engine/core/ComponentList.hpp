#pragma once
// The components a system drives, in the order they joined. Safe to change
// while it is walked: a component that leaves during a walk is skipped, one
// that joins is first visited by the next walk.
#include <cstddef>
#include <vector>

namespace Engine {

template <class T> class ComponentList {
public:
    void Add(T& item) {
        for (T* existing : items_)
            if (existing == &item) return;
        items_.push_back(&item);
    }
    void Remove(T& item) {
        for (T*& existing : items_) {
            if (existing != &item) continue;
            existing = nullptr;
            hasHoles_ = true;
            if (walking_ == 0) Compact();
            return;
        }
    }
    bool Contains(const T& item) const {
        for (T* existing : items_)
            if (existing == &item) return true;
        return false;
    }

    template <class Visit> void ForEach(Visit visit) {
        ++walking_;
        std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (T* item = items_[i]) visit(*item);
        if (--walking_ == 0) Compact();
    }

    // Live entries in order; holes appear only during a walk.
    const std::vector<T*>& Items() const { return items_; }

private:
    void Compact() {
        if (!hasHoles_) return;
        std::size_t kept = 0;
        for (T* item : items_)
            if (item) items_[kept++] = item;
        items_.resize(kept);
        hasHoles_ = false;
    }

    std::vector<T*> items_;
    int walking_ = 0;
    bool hasHoles_ = false;
};

} // namespace Engine
