/*
 * Keeps the makers of state behaviours in a list searched by exact type name.
 */
#include "engine/animation/StateMachineBehaviour.hpp"

#include "engine/scene/DataNode.hpp"

namespace Engine {

void StateMachineBehaviourFactory::Register(std::string typeName, Make make) {
    for (Entry& entry : entries_) {
        if (entry.typeName == typeName) {
            // A name registered again replaces its maker, so each name has one entry.
            entry.make = std::move(make);
            return;
        }
    }
    entries_.push_back({std::move(typeName), std::move(make)});
}

void StateMachineBehaviourFactory::RefuseFields(const DataNode& fields) { fields.ExpectOnly({}); }

// The pointer goes into entries_, so a later Register that adds an entry can invalidate it.
const StateMachineBehaviourFactory::Make* StateMachineBehaviourFactory::Find(std::string_view typeName) const {
    for (const Entry& entry : entries_)
        if (entry.typeName == typeName) return &entry.make;
    return nullptr;
}

} // namespace Engine
