// Calling, reading, writing and copying the listeners that data binds to event hooks.
#include "engine/scene/EventBase.hpp"
#include "engine/scene/TypeRegistry.hpp"
#include "engine/scene/ValueCodec.hpp"

#include <algorithm>

namespace Engine {

// Nothing is checked against the operation here, so a binding's mode and constant must already fit
// its parameters, which ReadBinding ensures. The array holds one untyped pointer per hook
// argument, as Event::Invoke builds it.
void EventBase::InvokeBindings(void* const* arguments) const {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const EventBinding& binding = bindings_[i];
        Object* target = binding.target.Get();
        if (!target) continue;
        switch (binding.arguments) {
        case EventBinding::Arguments::None: binding.operation->call(*target, nullptr); break;
        case EventBinding::Arguments::Constant: {
            // An operation takes an array of argument pointers, so the address of this one pointer
            // serves as an array of length one.
            void* constant = binding.constant->Get();
            binding.operation->call(*target, &constant);
            break;
        }
        case EventBinding::Arguments::PassOn: binding.operation->call(*target, arguments); break;
        }
    }
}

namespace detail {

namespace {

// The four-iterator std::equal also compares lengths, so a differing count is a mismatch rather
// than a read past the end. Types match by their type member, not by the descriptor's address.
bool SameTypes(const std::vector<const ValueType*>& parameters, std::span<const ValueType* const> arguments) {
    return std::equal(parameters.begin(), parameters.end(), arguments.begin(), arguments.end(),
                      [](const ValueType* a, const ValueType* b) { return a->type == b->type; });
}

std::string DescribeTypes(std::span<const ValueType* const> types, const TypeRegistry& registry) {
    if (types.empty()) return "nothing";
    std::string text;
    // The last separator is " and ", the earlier ones are commas: with three types, i = 1 adds a
    // comma and i = 2 adds "and", giving "A, B and C".
    for (std::size_t i = 0; i < types.size(); ++i)
        text += (i ? (i + 1 == types.size() ? " and " : ", ") : "") + DescribeType(*types[i], registry);
    return text;
}

// Each step needs the one before: the target, its registered type, the operation looked up in that
// type, then how the operation gets its arguments. A fault at any step throws, so the caller never
// receives a half-filled binding.
EventBinding ReadBinding(const DataNode& node, std::span<const ValueType* const> eventArguments, ReadContext& context) {
    const TypeRegistry& registry = context.Registry();
    node.ExpectOnly({"target", "asset", "component", "operation", "argument"});
    const DataNode* targetNode = node.Find("target");
    const DataNode* assetNode = node.Find("asset");
    const DataNode* componentNode = node.Find("component");
    // The two negations are equal both when neither key is given and when both are, so this one
    // test rejects the two cases.
    if (!targetNode == !assetNode)
        throw DataError(node.Line(), "a listener names either a \"target\" object or an \"asset\"");

    EventBinding binding;
    if (assetNode) {
        if (componentNode) throw DataError(componentNode->Line(), "an asset listener names no \"component\"");
        Asset& asset = context.ResolveAsset(*assetNode);
        binding.target = &asset;
        binding.targetType = registry.TypeOf(asset);
        if (!binding.targetType)
            throw DataError(assetNode->Line(), "the type of asset \"" + asset.GetName() + "\" is not registered");
    } else {
        GameObject& object = context.ResolveObject(*targetNode);
        if (componentNode) {
            const TypeInfo* type = &TypeNamed(*componentNode, TypeCategory::Component, registry);
            auto& components = object.Components();
            auto found = std::find_if(components.begin(), components.end(),
                                      [&](auto& component) { return type->IsInstance(*component); });
            if (found == components.end())
                throw DataError(componentNode->Line(),
                                "object \"" + object.Path() + "\" has no " + type->Name() + " component");
            binding.target = found->get();
            // The type named in the data is kept, not one asked of the component found, and
            // WriteEvent writes that name back.
            binding.targetType = type;
        } else {
            binding.target = &object;
            binding.targetType = registry.Find<GameObject>();
            if (!binding.targetType)
                throw DataError(targetNode->Line(), "GameObject operations are not registered (RegisterEngineTypes)");
        }
    }

    const DataNode& operationNode = node.Get("operation");
    const std::string& operationName = operationNode.AsText();
    binding.operation = binding.targetType->FindOperation(operationName);
    if (!binding.operation)
        throw DataError(operationNode.Line(),
                        binding.targetType->Name() + " has no operation \"" + operationName + "\"");
    const auto& parameters = binding.operation->parameters;

    // A given "argument" takes precedence over the hook's own values: an operation with one float
    // parameter, on a hook that passes a float, receives the constant.
    if (const DataNode* argumentNode = node.Find("argument")) {
        if (parameters.size() != 1)
            throw DataError(argumentNode->Line(), operationName + " takes " + DescribeTypes(parameters, registry) +
                                                      ", not one constant argument");
        auto constant = std::make_shared<BoxedValue>(*parameters[0]);
        try {
            parameters[0]->read(*argumentNode, constant->Get(), context);
        } catch (DataError& error) {
            error.AddFieldContext("argument");
            throw;
        }
        binding.arguments = EventBinding::Arguments::Constant;
        binding.constant = std::move(constant);
    } else if (parameters.empty()) {
        // An operation without parameters fits any hook; the hook's arguments are dropped.
        binding.arguments = EventBinding::Arguments::None;
    } else if (SameTypes(parameters, eventArguments)) {
        binding.arguments = EventBinding::Arguments::PassOn;
    } else {
        throw DataError(operationNode.Line(), operationName + " takes " + DescribeTypes(parameters, registry) +
                                                  " but the hook passes " + DescribeTypes(eventArguments, registry) +
                                                  "; give it an \"argument\"");
    }
    return binding;
}

} // namespace

void ReadEvent(const DataNode& node, EventBase& event, std::span<const ValueType* const> arguments,
               ReadContext& context) {
    const auto& items = node.Items();
    // Cleared only after Items() has confirmed a list, so a value of the wrong kind leaves the old
    // bindings in place. A fault in a later entry leaves the bindings read before it.
    event.ClearBindings();
    for (std::size_t i = 0; i < items.size(); ++i) {
        try {
            event.AddBinding(ReadBinding(items[i], arguments, context));
        } catch (DataError& error) {
            // The index goes in front of what ReadBinding recorded: a bad constant in the third
            // listener is reported at "[2].argument".
            error.AddIndexContext(i);
            throw;
        }
    }
}

// Only a constant is written as "argument"; the other two modes need no mark, because ReadBinding
// derives them again from the operation's parameters and the hook's types.
Json WriteEvent(const EventBase& event, WriteContext& context) {
    Json list = Json::array();
    for (const EventBinding& binding : event.Bindings()) {
        Json entry = Json::object();
        Object* target = binding.target.Get();
        // The registered type picks the keys, since it is known even when the target is gone; the
        // target is then written as null.
        if (binding.targetType->Category() == TypeCategory::Asset) {
            entry["asset"] = target ? Json(target->GetName()) : Json();
        } else {
            auto* component = dynamic_cast<Component*>(target);
            auto* object = component ? &component->GetGameObject() : dynamic_cast<GameObject*>(target);
            entry["target"] = object ? context.DescribeObject(*object) : Json();
            if (binding.targetType->Category() == TypeCategory::Component)
                entry["component"] = binding.targetType->Name();
        }
        entry["operation"] = binding.operation->name;
        if (binding.constant) entry["argument"] = binding.constant->Type().write(binding.constant->Get(), context);
        list.push_back(std::move(entry));
    }
    return list;
}

// from and to must be different hooks, because to is emptied before from is read. Each binding is
// taken by value, so remapping its target leaves the original's binding alone.
void CopyEvent(const EventBase& from, EventBase& to, CloneContext& context) {
    to.ClearBindings();
    for (EventBinding binding : from.Bindings()) {
        binding.target = context.Map(binding.target.Get());
        if (binding.constant) {
            // The binding shares its box by pointer, so the clone gets a new one: writing a
            // remapped value into the old box would change the original's constant too.
            auto constant = std::make_shared<BoxedValue>(binding.constant->Type());
            constant->Type().copy(binding.constant->Get(), constant->Get(), context);
            binding.constant = std::move(constant);
        }
        to.AddBinding(std::move(binding));
    }
}

} // namespace detail

} // namespace Engine
