/*
 * Swaps the accessory held at a mount point and keeps its record, instance, text mesh and renderer
 * list in step. SpawnAccessory takes the old accessory off through DestroyAccessory, builds the
 * new instance, collects its renderers and then runs the callbacks. SetColor and SetText work on
 * what that leaves behind, so they belong after a fitting; after a removal they do nothing.
 */
#include "game/garage/AccessoryContainer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/core/TagManager.hpp"

// Copies only the authored fields: the copy starts empty, without the source's instance, renderers
// or callbacks.
AccessoryContainer::AccessoryContainer(const AccessoryContainer& other)
    : engine::Behaviour(other),
      tier(other.tier),
      parentType(other.parentType),
      typeIndex(other.typeIndex),
      instance(other.instance),
      ID(other.ID),
      parentAccID(other.parentAccID),
      parentContainer(other.parentContainer) {}

void AccessoryContainer::SpawnAccessory(const Accessory& accessory) {
    if (spawnedAccessory_ && spawnedAccessory_->id == accessory.id) return;
    auto objectTemplate = engine::Resources::LoadTemplate(accessory.objectTemplate);
    if (!objectTemplate) {
        engine::Log::Error("No accessory template " + accessory.objectTemplate + " for " + accessory.id);
        return;
    }
    // Only now that the new template is known to exist, since a failed load must leave the old
    // accessory in place.
    if (spawnedAccessory_) DestroyAccessory(SpawnedAccessory());
    spawnedAccessory_ = accessory;
    engine::GameObject* instanceObject = engine::Instantiate(objectTemplate, &transform(), false);
    spawnedAccessoryObject = instanceObject;
    spawnedAccessoryTextMesh = instanceObject->GetComponentInChildren<engine::TextMesh>(true);
    RegisterRenderers();
    // Callbacks may fit or remove accessories themselves; walk a copy.
    auto callbacks = onAccessorySpawned_;
    for (auto& entry : callbacks) {
        if (entry.second) entry.second();
    }
}

void AccessoryContainer::DestroyAccessory(const Accessory* accessory) {
    if (!accessory || !spawnedAccessory_ || accessory->id != spawnedAccessory_->id) return;
    if (spawnedAccessoryObject) {
        // Detached at once so that a fitting in the same frame never finds the old instance.
        spawnedAccessoryObject->transform().SetParent(nullptr);
        engine::Destroy(spawnedAccessoryObject.get());
    }
    previousAccessory_ = std::move(spawnedAccessory_);
    // A moved-from optional still counts as holding a value, so it has to be emptied explicitly.
    spawnedAccessory_.reset();
    spawnedAccessoryObject = nullptr;
    spawnedAccessoryTextMesh = nullptr;
    spawnedAccessoryRenderers.reset();
}

void AccessoryContainer::RegisterRenderers() {
    // The list exists from here on even if it stays empty, so SetColor still records its colour
    // for an instance without tagged renderers.
    spawnedAccessoryRenderers.emplace();
    engine::GameObject* root = spawnedAccessoryObject.get();
    if (!root) return;
    root->ForEachInTree(
        [this](engine::GameObject& object) {
            if (!object.CompareTag(TagManager::AccessoryObject)) return;
            if (auto* renderer = object.GetComponent<engine::Renderer>()) spawnedAccessoryRenderers->emplace_back(renderer);
        },
        false);
}

void AccessoryContainer::SetColor(engine::Color color) {
    if (!spawnedAccessoryRenderers) return;
    spawnAccessoryMaterialColor = color;
    for (auto& renderer : *spawnedAccessoryRenderers) {
        if (!renderer) continue;
        if (auto material = renderer->material()) material->SetColor("_Color", color);
    }
}

void AccessoryContainer::SetText(const std::string& text, engine::Color color) {
    if (!spawnedAccessoryTextMesh) return;
    spawnedAccessoryTextMesh->SetText(text);
    spawnedAccessoryTextMesh->SetColor(color);
}

void AccessoryContainer::GenerateID() {
    const std::string tail = "T" + typeIndex + "I" + std::to_string(instance);
    // With typeIndex 3 and instance 0 a root gets RT3I0; a level with parentType 2 gets L2T3I0.
    ID = tier == Tier::Root ? "R" + tail : "L" + parentType + tail;
}

void AccessoryContainer::AddOnAccessorySpawned(const void* owner, std::function<void()> callback) {
    onAccessorySpawned_.emplace_back(owner, std::move(callback));
}

void AccessoryContainer::RemoveOnAccessorySpawned(const void* owner) {
    // An owner that added several callbacks loses them all.
    std::erase_if(onAccessorySpawned_, [owner](const auto& entry) { return entry.first == owner; });
}
