// One accessory mount point of a bus model: fits an accessory's template and colours or letters it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "game/garage/CatalogueShopTypes.hpp"

namespace engine {
class GameObject;
class Renderer;
class TextMesh;
}  // namespace engine

/// A container is empty or holds one accessory (a copy of its catalogue record). Its authored fields
/// (tier, ids, parent) never change at run time; what it holds changes only through SpawnAccessory
/// and DestroyAccessory.
class AccessoryContainer : public engine::Behaviour {
public:
    enum class Tier { Root = 0, Level = 1 };

    AccessoryContainer() = default;
    AccessoryContainer(const AccessoryContainer& other);

    Tier tier = Tier::Root;
    std::string parentType;
    std::string typeIndex;
    int instance = 0;
    std::string ID;
    /// For a level container: the accessory that must sit in the parent container for its pin to show.
    std::string parentAccID;
    engine::Ref<AccessoryContainer> parentContainer;

    engine::Ref<engine::GameObject> spawnedAccessoryObject;
    engine::Ref<engine::TextMesh> spawnedAccessoryTextMesh;
    /// The renderers that take the accessory colour; none until the first fitting and after a removal.
    std::optional<std::vector<engine::Ref<engine::Renderer>>> spawnedAccessoryRenderers;
    engine::Color spawnAccessoryMaterialColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// The accessory fitted now, or null. Valid until the container changes.
    const Accessory* SpawnedAccessory() const { return spawnedAccessory_ ? &*spawnedAccessory_ : nullptr; }
    /// The accessory removed last, or null.
    const Accessory* PreviousAccessory() const { return previousAccessory_ ? &*previousAccessory_ : nullptr; }

    /// Fits an accessory; the same id again keeps the instance there is. An accessory whose template
    /// does not exist is not fitted (logged) and the container keeps what it held.
    void SpawnAccessory(const Accessory& accessory);
    /// Removes the held accessory when `accessory` is it (same id); anything else is ignored.
    void DestroyAccessory(const Accessory* accessory);
    /// Collects the renderers of the active objects tagged "AccessoryObject" in the fitted instance.
    void RegisterRenderers();
    /// Colours the listed renderers' own materials ("_Color"); nothing (not even recorded) when the
    /// list does not exist.
    void SetColor(engine::Color color);
    void SetText(const std::string& text, engine::Color color);
    /// Sets ID by the scheme: "RT<type>I<instance>" for a root, "L<parent>T<type>I<instance>" for a level.
    void GenerateID();

    /// Callbacks called after every fitting; `owner` identifies them for removal.
    void AddOnAccessorySpawned(const void* owner, std::function<void()> callback);
    void RemoveOnAccessorySpawned(const void* owner);

private:
    std::optional<Accessory> spawnedAccessory_;
    std::optional<Accessory> previousAccessory_;
    std::vector<std::pair<const void*, std::function<void()>>> onAccessorySpawned_;
};
