/*
 * Stores the descriptions of classes and enumerations and finds them by name or by C++ type. A new
 * entry is checked before anything is stored, then goes into an owning vector and into two lookup
 * maps that point at it. Classes and enumerations share one set of names but have separate maps.
 * Lookups answer nullptr for something unknown, while the registration checks throw
 * std::logic_error.
 */
#include "engine/scene/TypeRegistry.hpp"

#include <stdexcept>

namespace Engine {

TypeInfo& TypeRegistry::Insert(std::string name, TypeCategory category, std::type_index type) {
    if (byName_.contains(name) || enumsByName_.contains(name))
        throw std::logic_error("type \"" + name + "\" is registered twice");
    if (byType_.contains(type)) throw std::logic_error("the class of \"" + name + "\" is registered twice");
    // Each TypeInfo has its own heap allocation, so the map pointers and the returned reference
    // stay valid when types_ grows. The name is moved away here, which is why the map below takes
    // it from info.
    auto& info = *types_.emplace_back(std::make_unique<TypeInfo>(std::move(name), category, type));
    byName_.emplace(info.Name(), &info);
    byType_.emplace(type, &info);
    return info;
}

const EnumInfo& TypeRegistry::InsertEnum(EnumInfo info) {
    if (byName_.contains(info.name) || enumsByName_.contains(info.name))
        throw std::logic_error("type \"" + info.name + "\" is registered twice");
    // Only the names must differ; two names may share one number.
    for (std::size_t i = 0; i < info.values.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (info.values[i].first == info.values[j].first)
                throw std::logic_error("enumeration \"" + info.name + "\" names \"" + info.values[i].first +
                                       "\" twice");
    auto& stored = *enums_.emplace_back(std::make_unique<EnumInfo>(std::move(info)));
    enumsByName_.emplace(stored.name, &stored);
    enumsByType_.emplace(stored.type, &stored);
    return stored;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
    auto it = enumsByName_.find(name);
    return it == enumsByName_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enumsByType_.find(type);
    return it == enumsByType_.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    if (const TypeInfo* info = Find(type)) return info->Name();
    if (const EnumInfo* info = FindEnum(type)) return info->name;
    return type.name();
}

namespace detail {

const TypeInfo& RequireBase(const TypeRegistry& registry, std::type_index base, const std::string& derived) {
    if (const TypeInfo* info = registry.Find(base)) return *info;
    throw std::logic_error("register the base class of \"" + derived + "\" (" + registry.NameOf(base) +
                           ") before it; engine types first (RegisterEngineTypes)");
}

// Fields and operations share one set of names: once "Items" is a field, an operation "Items"
// throws too. Members taken over from a base count as well if Base was called first.
void CheckNewMember(const TypeInfo& info, const std::string& member) {
    if (info.FindField(member) || info.FindOperation(member))
        throw std::logic_error("\"" + info.Name() + "\" declares \"" + member + "\" twice");
}

} // namespace detail

} // namespace Engine
