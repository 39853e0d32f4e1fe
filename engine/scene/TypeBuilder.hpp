#pragma once
// The registration block of one class: its fields in declaration order, its
// properties and its bindable operations. A class describes itself in a
// static member function, which may name its private fields:
//
//   void Inventory::Describe(Engine::TypeBuilder<Inventory>& type) {
//       type.Field("ItemAddedEvent", &Inventory::ItemAddedEvent)
//           .Field("Items", &Inventory::Items)
//           .Operation("ClearAll", &Inventory::ClearAll);
//   }
#include "engine/core/Object.hpp"
#include "engine/scene/TypeInfo.hpp"
#include "engine/scene/ValueCodec.hpp"

#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Engine {

class TypeRegistry;

namespace detail {
template <class F> struct MemberFunction;
template <class R, class C, class... P> struct MemberFunction<R (C::*)(P...)> {
    using Class = C;
    using Parameters = std::tuple<std::decay_t<P>...>;
};
template <class R, class C, class... P> struct MemberFunction<R (C::*)(P...) const> : MemberFunction<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct MemberFunction<R (C::*)(P...) noexcept> : MemberFunction<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct MemberFunction<R (C::*)(P...) const noexcept> : MemberFunction<R (C::*)(P...)> {};

const TypeInfo& RequireBase(const TypeRegistry& registry, std::type_index base, const std::string& derived);
void CheckNewMember(const TypeInfo& info, const std::string& member);
} // namespace detail

template <class T> class TypeBuilder {
public:
    TypeBuilder(TypeInfo& info, const TypeRegistry& registry) : info_(info), registry_(registry) {}

    // A field filled from data, dumped, and copied when the object is cloned.
    template <class U, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, U C::*member) {
        detail::CheckNewMember(info_, name);
        info_.fields_.push_back({std::move(name),
                                 &ValueTypeOf<U>(),
                                 [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); },
                                 {}});
        return *this;
    }

    // A field whose value from data must pass `check`: it returns what is
    // wrong (a data error at the value's line), or empty.
    template <class U, class C, class Check>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, U C::*member, Check check) {
        Field(std::move(name), member);
        info_.fields_.back().check = [check](const void* field) { return check(*static_cast<const U*>(field)); };
        return *this;
    }

    // A public operation that event hooks may bind: no parameter, one (bound
    // with a constant or the hook's argument), or the hook's own arguments.
    template <class F> TypeBuilder& Operation(std::string name, F function) {
        static_assert(std::is_base_of_v<Object, T>, "operations belong to objects, components and assets");
        using Traits = detail::MemberFunction<F>;
        static_assert(std::is_base_of_v<typename Traits::Class, T>);
        detail::CheckNewMember(info_, name);
        AddOperation(std::move(name), function, static_cast<typename Traits::Parameters*>(nullptr),
                     std::make_index_sequence<std::tuple_size_v<typename Traits::Parameters>>());
        return *this;
    }

    // A writable property: bindable like an operation of one parameter (the
    // setter). The getter is never called by the data machinery, since reading
    // a property may have effects (saveables register when read); it only
    // fixes that both sides agree on the type.
    template <class G, class S> TypeBuilder& Property(std::string name, G getter, S setter) {
        using Value = std::tuple_element_t<0, typename detail::MemberFunction<S>::Parameters>;
        static_assert(std::is_same_v<std::decay_t<decltype((std::declval<T&>().*getter)())>, Value>,
                      "a property's getter and setter must agree on the type");
        return Operation(std::move(name), setter);
    }

    // Takes over the fields and operations of a registered base class, in its
    // order, ahead of the fields declared after this call.
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        const TypeInfo& base = detail::RequireBase(registry_, typeid(B), info_.Name());
        for (const FieldInfo& field : base.Fields()) {
            if (info_.FindField(field.name)) continue; // reached through another base already
            info_.fields_.push_back(
                {field.name, field.type,
                 [address = field.address](void* owner) { return address(static_cast<B*>(static_cast<T*>(owner))); },
                 field.check});
        }
        // Operations cast their object themselves, so they serve derived classes unchanged.
        for (const OperationInfo& operation : base.Operations())
            if (!info_.FindOperation(operation.name)) info_.operations_.push_back(operation);
        return *this;
    }

private:
    template <class F, class... P, std::size_t... I>
    void AddOperation(std::string name, F function, std::tuple<P...>*, std::index_sequence<I...>) {
        info_.operations_.push_back({std::move(name),
                                     {&ValueTypeOf<P>()...},
                                     [function](Object& self, [[maybe_unused]] void* const* arguments) {
                                         (static_cast<T&>(self).*function)(*static_cast<P*>(arguments[I])...);
                                     }});
    }

    TypeInfo& info_;
    const TypeRegistry& registry_;
};

} // namespace Engine
