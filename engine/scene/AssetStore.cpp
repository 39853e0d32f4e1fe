/*
 * Keeps assets in the order added and finds them by linear search; Add refuses null and names
 * already taken.
 */
#include "engine/scene/AssetStore.hpp"

#include <stdexcept>

namespace Engine {

Asset& AssetStore::Add(std::unique_ptr<Asset> asset) {
    if (!asset) throw std::invalid_argument("AssetStore::Add needs an asset");
    if (Find(asset->GetName()))
        throw std::invalid_argument("an asset named \"" + asset->GetName() + "\" exists already");
    Asset& reference = *assets_.emplace_back(std::move(asset));
    // Enabled after it is stored, so OnEnable can already find the asset by name.
    reference.OnEnable();
    return reference;
}

Asset* AssetStore::Find(std::string_view name) const {
    for (auto& asset : assets_)
        if (asset->GetName() == name) return asset.get();
    return nullptr;
}

} // namespace Engine
