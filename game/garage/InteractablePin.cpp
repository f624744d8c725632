/*
 * Mount-point pins appear when an accessory tab opens with types that cover theirs, and from then
 * on they also listen for taps and selections. While visible, a pin is faded each frame by the
 * angle between its side and its view direction, which also decides whether it can be tapped. A
 * tap raises MenuPin, and the listening pins react to it: the tapped one hides, the one tapped
 * before returns, and Level pins follow what the tapped Root mount point holds. The pinfade
 * functions serve the editing pins too.
 */
#include "game/garage/InteractablePin.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/StringManager.hpp"
#include "game/garage/AccessoryContainer.hpp"

namespace pinfade {

float AlphaFor(engine::Vector3 d, engine::Vector3 f, bool& interactable) {
    const float angle = engine::Vector3::Angle(d, f * -1.0f);
    interactable = angle < 67.5f;
    if (angle < 22.5f) return 1.0f;
    if (angle < 45.0f) return 0.75f;
    if (angle < 67.5f) return 0.5f;
    return 0.0f;
}

engine::Vector3 SideDirection(int side) {
    switch (side) {
        case 0: return {0.0f, 0.0f, 1.0f};
        case 1: return {0.0f, 0.0f, -1.0f};
        case 2: return {-1.0f, 0.0f, 0.0f};
        case 3: return {1.0f, 0.0f, 0.0f};
        default: return {};
    }
}

}  // namespace pinfade

// The listener state, isPreviousPin and the component references are left at their defaults; Awake
// and OnEnable fill in the copy's own.
InteractablePin::InteractablePin(const InteractablePin& other)
    : engine::Behaviour(other),
      side(other.side),
      accessoryTypes(other.accessoryTypes),
      container(other.container),
      color(other.color) {}

void InteractablePin::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    boxCollider = GetComponent<engine::BoxCollider>();
    if (spriteRenderer) color = spriteRenderer->color;
}

void InteractablePin::Start() { originalDirection = pinfade::SideDirection(static_cast<int>(side)); }

void InteractablePin::OnEnable() {
    if (!listeningTab_) {
        EventManager::AddListener<UIEvent::OnAccessoryTabOpened>(
            this, static_cast<void (InteractablePin::*)(const UIEvent::OnAccessoryTabOpened&)>(&InteractablePin::SetPinActive));
        listeningTab_ = true;
    }
    SetPinActive(false);
}

void InteractablePin::OnDisable() {
    if (!listeningTab_) return;
    EventManager::RemoveListener<UIEvent::OnAccessoryTabOpened>(
        this, static_cast<void (InteractablePin::*)(const UIEvent::OnAccessoryTabOpened&)>(&InteractablePin::SetPinActive));
    listeningTab_ = false;
}

void InteractablePin::OnDestroy() {
    // This may follow an earlier OnDisable, since listeningTab_ makes a second call do nothing.
    OnDisable();
    // Every tap and selection registration goes, however many tab openings added them.
    while (tabListeners_ > 0) EnableTabListeners(false);
}

void InteractablePin::Update() {
    if (spriteRenderer && spriteRenderer->enabled()) UpdateTransparency();
}

void InteractablePin::SetPinActive(bool value) {
    if (spriteRenderer) spriteRenderer->SetEnabled(value);
    if (boxCollider) boxCollider->SetEnabled(value);
    interactable = value;
}

// Every call with true adds another pair of registrations, and tabListeners_ counts them so that
// removals can match. A call with false at zero does nothing.
void InteractablePin::EnableTabListeners(bool value) {
    using Self = InteractablePin;
    if (value) {
        EventManager::AddListener<UIEvent::OnAccessorySelected>(this, &Self::CheckPinActivation);
        EventManager::AddListener<UIEvent::MenuPin>(
            this, static_cast<void (Self::*)(const UIEvent::MenuPin&)>(&Self::SetPinActive));
        ++tabListeners_;
    } else if (tabListeners_ > 0) {
        EventManager::RemoveListener<UIEvent::OnAccessorySelected>(this, &Self::CheckPinActivation);
        EventManager::RemoveListener<UIEvent::MenuPin>(
            this, static_cast<void (Self::*)(const UIEvent::MenuPin&)>(&Self::SetPinActive));
        --tabListeners_;
    }
}

void InteractablePin::UpdateTransparency() {
    // Interior pins have no outward direction, so they keep the alpha and the interactable value
    // they already have.
    if (side == Side::Interior || !spriteRenderer) return;
    bool canTap = false;
    const float alpha = pinfade::AlphaFor(originalDirection, transform().forward(), canTap);
    interactable = canTap;
    spriteRenderer->color = engine::Color{color.r, color.g, color.b, alpha};
}

void InteractablePin::OnInteracted() {
    if (interactable) EventManager::TriggerEvent(UIEvent::MenuPin(this));
}

void InteractablePin::SetPinActive(const UIEvent::OnAccessoryTabOpened& message) {
    const auto& types = message.compatibleTypes;
    // All of the pin's types must be in the message. A pin with types 1 and 2 ignores a message
    // listing 1 and 3, keeping its state and listeners; a pin with no types accepts every message.
    for (int type : accessoryTypes) {
        if (std::find(types.begin(), types.end(), type) == types.end()) return;
    }
    const bool level = container && container->tier == AccessoryContainer::Tier::Level;
    // A closing tab hides every pin; an opening root-only tab shows only the root pins.
    SetPinActive(message.isOpen && !(message.rootOnly && level));
    // Forgetting the last tap keeps the next tab's first tap from bringing this pin back.
    if (!message.isOpen) isPreviousPin = false;
    EnableTabListeners(message.isOpen);
}

void InteractablePin::SetPinActive(const UIEvent::MenuPin& message) {
    // If pin A is tapped and then pin B, the first message hides A and marks it, and the second
    // shows A again and hides B.
    if (message.pin == this) {
        isPreviousPin = true;
        SetPinActive(false);
    } else if (isPreviousPin) {
        isPreviousPin = false;
        SetPinActive(true);
    }
    AccessoryContainer* tapped = message.pin != nullptr ? message.pin->container.get() : nullptr;
    // This runs last, so for a Level pin it overrides the result above: a tap on a Root mount
    // point shows the pin only if the accessory fitted there is the parent its container names.
    if (container && container->tier == AccessoryContainer::Tier::Level && tapped != nullptr &&
        tapped->tier == AccessoryContainer::Tier::Root) {
        const Accessory* fitted = tapped->SpawnedAccessory();
        SetPinActive(fitted != nullptr && fitted->id == container->parentAccID);
    }
}

// Only pins whose container has a parent react, and only to the accessory that container names as
// its parent.
void InteractablePin::CheckPinActivation(const UIEvent::OnAccessorySelected& message) {
    if (!container || !container->parentContainer || message.accessoryID != container->parentAccID) return;
    SetPinActive(message.isSelected);
    const Accessory* fitted = container->SpawnedAccessory();
    const bool parentFitted = container->parentContainer->SpawnedAccessory() != nullptr;
    // Deselecting reports whatever is fitted here; selecting reports it only once the parent mount
    // point really holds an accessory. The item is named by accessory id, separator and container
    // ID.
    if (fitted != nullptr && (!message.isSelected || parentFitted)) {
        EventManager::TriggerEvent(UIEvent::OnItemViewToggled(
            fitted->id + StringManager::PlayerAccessorySeparator + container->ID, message.isSelected));
    }
}
