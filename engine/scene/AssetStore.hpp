#pragma once
// The loaded assets of a world, found by name. Assets stay across scene loads
// and live as long as the world. The loader fills the store once at world
// start (SceneLoader::LoadGameData); tests may add assets from code.
#include "engine/core/WorldSystem.hpp"
#include "engine/scene/Asset.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class AssetStore : public WorldSystem {
public:
    using WorldSystem::WorldSystem;

    // Takes the asset and enables it (OnEnable). Its name must be new.
    Asset& Add(std::unique_ptr<Asset> asset);
    template <class T> T& Create(std::string name) {
        auto asset = std::make_unique<T>();
        asset->SetName(std::move(name));
        T& reference = *asset;
        Add(std::move(asset));
        return reference;
    }

    Asset* Find(std::string_view name) const;
    template <class T> T* Find(std::string_view name) const { return dynamic_cast<T*>(Find(name)); }
    // All loaded assets, in the order they were added.
    const std::vector<std::unique_ptr<Asset>>& All() const { return assets_; }
    template <class T> std::vector<T*> AllOf() const {
        std::vector<T*> found;
        for (auto& asset : assets_)
            if (auto* typed = dynamic_cast<T*>(asset.get())) found.push_back(typed);
        return found;
    }

private:
    std::vector<std::unique_ptr<Asset>> assets_;
};

} // namespace Engine
