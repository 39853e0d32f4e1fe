#pragma once
// Base of everything a scene or the asset data holds, and the weak handle that
// refers to such an object without owning it.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace Engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object dies.
struct ObjectAnchor {
    Object* object = nullptr;
};
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::shared_ptr<detail::ObjectAnchor>& Anchor() const { return anchor_; }

private:
    std::string name_;
    std::shared_ptr<detail::ObjectAnchor> anchor_;
};

// A weak reference to an object: reads as none once the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : anchor_(object ? object->Anchor() : nullptr), object_(object) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return anchor_ && anchor_->object ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        anchor_.reset();
        object_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<detail::ObjectAnchor> anchor_;
    T* object_ = nullptr;
};

} // namespace Engine
