#pragma once
// Base of the shared configuration objects that live outside any scene
// (cash, stats tables, weapon tables, ...). The asset store loads each once
// at world start and keeps it across scene loads; its name is the asset's name.
#include "engine/core/Object.hpp"

namespace Engine {

class Asset : public Object {
public:
    // Called once, when the asset has been loaded with its data (or added to
    // the store from code); an asset may set up derived state here.
    virtual void OnEnable() {}
};

} // namespace Engine
