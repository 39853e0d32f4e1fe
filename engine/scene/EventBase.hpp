#pragma once
// The part of an event hook that scene data fills: its bound listeners. See Event.hpp.
#include "engine/core/Object.hpp"
#include "engine/scene/ValueType.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

struct OperationInfo;
class TypeInfo;

// One listener bound in data: an operation of a target object, component or asset.
struct EventBinding {
    enum class Arguments : std::uint8_t {
        None,     // the operation takes no argument
        Constant, // it takes `constant`
        PassOn,   // it takes the hook's own arguments
    };
    Ref<Object> target;
    const TypeInfo* targetType = nullptr; // GameObject, a component type or an asset type
    const OperationInfo* operation = nullptr;
    Arguments arguments = Arguments::None;
    std::shared_ptr<const BoxedValue> constant;
};

// Identifies a listener added at run time, for removing it.
struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ListenerId, ListenerId) = default;
};

class EventBase {
public:
    const std::vector<EventBinding>& Bindings() const { return bindings_; }
    void AddBinding(EventBinding binding) { bindings_.push_back(std::move(binding)); }
    void ClearBindings() { bindings_.clear(); }

protected:
    // Calls the bound listeners in order; a listener whose target is gone is skipped.
    void InvokeBindings(void* const* arguments) const;

private:
    std::vector<EventBinding> bindings_;
};

} // namespace Engine
