/*
 * Linear lookups by name or number over one type's tables; a miss returns nullopt or nullptr,
 * which the caller must handle.
 */
#include "engine/scene/TypeInfo.hpp"

namespace Engine {

std::optional<int> EnumInfo::ValueOf(std::string_view valueName) const {
    for (auto& [name, value] : values)
        if (name == valueName) return value;
    return std::nullopt;
}

const std::string* EnumInfo::NameOf(int value) const {
    // Two names may share a number; the one listed first wins.
    for (auto& entry : values)
        if (entry.second == value) return &entry.first;
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (auto& field : fields_)
        if (field.name == name) return &field;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (auto& operation : operations_)
        if (operation.name == name) return &operation;
    return nullptr;
}

} // namespace Engine
