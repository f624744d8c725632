/*
 * Accessory-editing pins stay hidden until an event concerns their own mount point while it holds
 * an accessory they can edit. A tab message hides the pin, closes its window and adds or removes
 * the selection and tap listeners. Those listeners then decide through the SetPinActive overloads
 * and CheckPinActivation whether the pin shows. A tap on a shown pin hides it and opens its window
 * through SendWindowMessage, the one step the derived pins supply.
 */
#include "game/garage/InteractableEditPins.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/EventManager.hpp"
#include "game/garage/AccessoryContainer.hpp"

namespace {
using Self = InteractableEditingPin;
// SetPinActive is overloaded, so the cast names the overload; adding and removing must pass the
// same pointer.
constexpr auto kOnTab = static_cast<void (Self::*)(const UIEvent::OnAccessoryTabOpened&)>(&Self::SetPinActive);
constexpr auto kOnMenuPin = static_cast<void (Self::*)(const UIEvent::MenuPin&)>(&Self::SetPinActive);
}  // namespace

// Only set-up fields are copied. The listener flag and count start at false and 0, because the
// registrations belong to the other object.
InteractableEditingPin::InteractableEditingPin(const InteractableEditingPin& other)
    : engine::Behaviour(other), side(other.side), accID(other.accID), container(other.container), color(other.color) {}

void InteractableEditingPin::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    boxCollider = GetComponent<engine::BoxCollider>();
    if (spriteRenderer) color = spriteRenderer->color;
}

void InteractableEditingPin::Start() { originalDirection = pinfade::SideDirection(static_cast<int>(side)); }

void InteractableEditingPin::OnEnable() {
    if (!listeningTab_) {
        EventManager::AddListener<UIEvent::OnAccessoryTabOpened>(this, kOnTab);
        listeningTab_ = true;
    }
    SetPinActive(false);
}

void InteractableEditingPin::OnDisable() {
    if (!listeningTab_) return;
    EventManager::RemoveListener<UIEvent::OnAccessoryTabOpened>(this, kOnTab);
    listeningTab_ = false;
}

// Each pass removes one pair of listeners, so three tab openings without a close take three
// passes.
void InteractableEditingPin::OnDestroy() {
    OnDisable();
    while (tabListeners_ > 0) EnableTabListeners(false);
}

// A hidden pin must not reach UpdateTransparency, which could set interactable back to true.
void InteractableEditingPin::Update() {
    if (spriteRenderer && spriteRenderer->enabled()) UpdateTransparency();
}

void InteractableEditingPin::SetPinActive(bool value) {
    if (spriteRenderer) spriteRenderer->SetEnabled(value);
    if (boxCollider) boxCollider->SetEnabled(value);
    interactable = value;
}

void InteractableEditingPin::EnableTabListeners(bool value) {
    if (value) {
        EventManager::AddListener<UIEvent::OnAccessorySelected>(this, &Self::CheckPinActivation);
        EventManager::AddListener<UIEvent::MenuPin>(this, kOnMenuPin);
        ++tabListeners_;
    } else if (tabListeners_ > 0) {
        EventManager::RemoveListener<UIEvent::OnAccessorySelected>(this, &Self::CheckPinActivation);
        EventManager::RemoveListener<UIEvent::MenuPin>(this, kOnMenuPin);
        --tabListeners_;
    }
}

// The colour comes from the one Awake stored and only alpha follows the angle, so repeated frames
// do not compound the fade.
void InteractableEditingPin::UpdateTransparency() {
    if (!spriteRenderer) return;
    bool canTap = false;
    const float alpha = pinfade::AlphaFor(originalDirection, transform().forward(), canTap);
    interactable = canTap;
    spriteRenderer->color = engine::Color{color.r, color.g, color.b, alpha};
}

void InteractableEditingPin::OnInteracted() {
    if (!interactable) return;
    SetPinActive(false);
    SendWindowMessage(true);
}

bool InteractableEditingPin::Edits(const std::string& accessoryID) const {
    return std::find(accID.begin(), accID.end(), accessoryID) != accID.end();
}

// Opening and closing both start from a hidden pin and a closed window; only the listeners differ.
void InteractableEditingPin::SetPinActive(const UIEvent::OnAccessoryTabOpened& message) {
    SetPinActive(false);
    SendWindowMessage(false);
    EnableTabListeners(message.isOpen);
}

void InteractableEditingPin::SetPinActive(const UIEvent::MenuPin& message) {
    AccessoryContainer* tapped =
        message.pin != nullptr ? message.pin->container.get() : nullptr;
    // A tap on a Level mount point leaves this pin and its window as they are.
    if (tapped != nullptr && tapped->tier == AccessoryContainer::Tier::Level) return;
    const Accessory* fitted = tapped != nullptr ? tapped->SpawnedAccessory() : nullptr;
    // The pin shows only if the tapped mount point is its own and the accessory fitted there is
    // listed in accID. A null pin ends in the other branch.
    if (fitted != nullptr && Edits(fitted->id) && tapped == container.get()) {
        SetPinActive(true);
    } else {
        SetPinActive(false);
        SendWindowMessage(false);
    }
}

// The null test comes first, since a pin without a container would otherwise match a message
// without one.
void InteractableEditingPin::CheckPinActivation(const UIEvent::OnAccessorySelected& message) {
    if (!Edits(message.accessoryID) || message.container == nullptr || message.container != container.get()) return;
    SetPinActive(message.isSelected);
    if (!message.isSelected) SendWindowMessage(false);
}

void InteractableColorPin::SendWindowMessage(bool open) { EventManager::TriggerEvent(UIEvent::ColorPin(open, this)); }

void InteractableTextPin::SendWindowMessage(bool open) { EventManager::TriggerEvent(UIEvent::TextPin(open, this)); }

void InteractableStrobeColorPin::SendWindowMessage(bool open) {
    EventManager::TriggerEvent(UIEvent::StrobeColorPin(open, this));
}
