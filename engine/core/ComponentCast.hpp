#pragma once
// dynamic_cast<T*> of a component, with the answer remembered per dynamic
// type: finding components by type (GetComponent and its kin, the frame's
// collectors) casts thousands of times a frame, and in WebAssembly every
// dynamic_cast walks the class tree comparing type names as strings, which
// made the browser's frame twice as slow as native code. The answer for a
// dynamic type never changes, so after the first cast of each type it is a
// lookup of the type's identity and an offset. Every dynamic type is kept:
// a cast such as GetComponent<RectTransform> meets dozens of them (every
// component of every interface object), and a memory that forgot some went
// back to dynamic_cast on most of its casts.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

namespace detail {
// Open addressing over the type's identity; grows only when a dynamic type is
// first seen, so a warmed-up frame allocates nothing.
class CastMemory {
public:
    struct Answer {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0; // from the component to its T part
        bool is = false;
    };

    const Answer* Find(const std::type_info* type) const {
        if (answers_.empty()) return nullptr;
        for (std::size_t slot = Slot(type);; slot = (slot + 1) & Mask()) {
            const Answer& answer = answers_[slot];
            if (answer.type == type) return &answer;
            if (!answer.type) return nullptr;
        }
    }
    void Remember(const Answer& answer) {
        if (2 * (count_ + 1) > answers_.size()) Grow();
        Place(answer);
        ++count_;
    }

private:
    std::size_t Mask() const { return answers_.size() - 1; }
    std::size_t Slot(const std::type_info* type) const {
        // type_info objects lie a few words apart: the bits above the alignment differ.
        auto bits = reinterpret_cast<std::uintptr_t>(type);
        return static_cast<std::size_t>((bits >> 3) ^ (bits >> 11)) & Mask();
    }
    void Place(const Answer& answer) {
        std::size_t slot = Slot(answer.type);
        while (answers_[slot].type) slot = (slot + 1) & Mask();
        answers_[slot] = answer;
    }
    void Grow() {
        std::vector<Answer> previous = std::move(answers_);
        answers_.assign(previous.empty() ? 16 : 2 * previous.size(), Answer{});
        for (const Answer& answer : previous)
            if (answer.type) Place(answer);
    }

    std::vector<Answer> answers_; // a power of two in size, at most half full
    std::size_t count_ = 0;
};
} // namespace detail

template <class T, class C> T* ComponentCast(C* component) {
    static_assert(std::is_polymorphic_v<C>);
    if (!component) return nullptr;
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<C>>) {
        return component;
    } else {
        // One memory per target type and thread: worlds may run side by side in tests.
        thread_local detail::CastMemory memory;
        const std::type_info* type = &typeid(*component);
        auto* bytes = reinterpret_cast<std::conditional_t<std::is_const_v<C>, const char*, char*>>(component);
        if (const auto* answer = memory.Find(type))
            return answer->is ? reinterpret_cast<T*>(bytes + answer->offset) : nullptr;
        T* cast = dynamic_cast<T*>(component);
        memory.Remember({type,
                         cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component) : 0,
                         cast != nullptr});
        return cast;
    }
}

} // namespace Engine
