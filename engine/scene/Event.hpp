#pragma once
// Event hooks: a component raises one with Invoke(args...). Listeners bound
// in scene data run first, in data order; then the listeners added at run
// time, in the order they were added.
//
// While a hook is being raised (also from inside one of its own listeners):
//  * a listener added now first runs at the next raise that begins after
//    the outermost raise has ended;
//  * a listener removed now does not run again, not even later in this raise;
//    removing the listener that is running is safe.
#include "engine/scene/EventBase.hpp"
#include "engine/scene/ValueCodec.hpp"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace Engine {

template <class... Args> class Event : public EventBase {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // Copies keep the bound and the run-time listeners (records holding hooks are values).
    Event(const Event& other) : EventBase(other) { CopyListenersFrom(other); }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    Event& operator=(const Event& other) {
        if (this == &other) return *this;
        EventBase::operator=(other);
        listeners_.clear();
        added_.clear();
        CopyListenersFrom(other);
        return *this;
    }

    ListenerId AddListener(Listener listener) {
        ListenerId id{++lastId_};
        (raising_ > 0 ? added_ : listeners_).push_back({id, std::move(listener), false});
        return id;
    }
    // Returns whether the listener was there.
    bool RemoveListener(ListenerId id) {
        for (auto* list : {&listeners_, &added_})
            for (auto& entry : *list)
                if (entry.id == id && !entry.removed) {
                    entry.removed = true;
                    hasRemoved_ = true;
                    if (raising_ == 0) Compact();
                    return true;
                }
        return false;
    }
    // Removes the run-time listeners; the bound ones stay.
    void RemoveAllListeners() {
        for (auto* list : {&listeners_, &added_})
            for (auto& entry : *list) entry.removed = true;
        hasRemoved_ = true;
        if (raising_ == 0) Compact();
    }
    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (auto* list : {&listeners_, &added_})
            for (auto& entry : *list) count += entry.removed ? 0 : 1;
        return count;
    }

    void Invoke(Args... args) {
        std::array<void*, sizeof...(Args)> pointers{
            const_cast<void*>(static_cast<const void*>(std::addressof(args)))...};
        RaiseScope scope(*this);
        InvokeBindings(pointers.data());
        // Additions wait in added_, so this list neither grows nor moves while we walk it.
        for (std::size_t i = 0, count = listeners_.size(); i < count; ++i)
            if (!listeners_[i].removed) listeners_[i].listener(args...);
    }

    // The types the hook passes on, for matching the operations bound to it.
    static std::span<const ValueType* const> ArgumentTypes() {
        static const std::array<const ValueType*, sizeof...(Args)> types{&ValueTypeOf<std::decay_t<Args>>()...};
        return types;
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool removed;
    };
    struct RaiseScope {
        explicit RaiseScope(Event& event) : event(event) { ++event.raising_; }
        ~RaiseScope() {
            if (--event.raising_ > 0) return;
            for (auto& entry : event.added_) event.listeners_.push_back(std::move(entry));
            event.added_.clear();
            event.Compact();
        }
        Event& event;
    };

    void Compact() {
        if (!hasRemoved_) return;
        std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
        std::erase_if(added_, [](const Entry& e) { return e.removed; });
        hasRemoved_ = false;
    }
    void CopyListenersFrom(const Event& other) {
        for (auto* list : {&other.listeners_, &other.added_})
            for (auto& entry : *list)
                if (!entry.removed) listeners_.push_back(entry);
        lastId_ = other.lastId_;
    }

    std::vector<Entry> listeners_;
    std::vector<Entry> added_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
    bool hasRemoved_ = false;
};

} // namespace Engine
