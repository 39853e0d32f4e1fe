#pragma once
// dynamic_cast<T*> of a component, with the answer remembered per dynamic
// type: finding components by type (GetComponent and its kin, the frame's
// collectors) casts thousands of times a frame, and in WebAssembly every
// dynamic_cast walks the class tree comparing type names as strings, which
// made the browser's frame twice as slow as native code. The answer for a
// dynamic type never changes, so after the first cast of each type it is a
// lookup of the type's identity and an offset.
#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace Engine {

namespace detail {
template <class T> struct CastMemory {
    struct Answer {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0; // from the component to its T part
        bool is = false;
    };
    static constexpr std::size_t kAnswers = 8; // the dynamic types that are asked about most
    Answer answers[kAnswers];
    std::size_t next = 0; // the answer to replace
};
} // namespace detail

template <class T, class C> T* ComponentCast(C* component) {
    static_assert(std::is_polymorphic_v<C>);
    if (!component) return nullptr;
    if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<C>>) {
        return component;
    } else {
        // One memory per thread: worlds may run side by side in tests.
        thread_local detail::CastMemory<std::remove_cv_t<T>> memory;
        const std::type_info* type = &typeid(*component);
        auto* bytes = reinterpret_cast<std::conditional_t<std::is_const_v<C>, const char*, char*>>(component);
        for (const auto& answer : memory.answers)
            if (answer.type == type) return answer.is ? reinterpret_cast<T*>(bytes + answer.offset) : nullptr;
        T* cast = dynamic_cast<T*>(component);
        auto& answer = memory.answers[memory.next];
        memory.next = (memory.next + 1) % memory.kAnswers;
        answer.type = type;
        answer.is = cast != nullptr;
        answer.offset = cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(component) : 0;
        return cast;
    }
}

} // namespace Engine
