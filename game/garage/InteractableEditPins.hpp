// The pins beside a fitted accessory that open its colour, text or strobe-colour window.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/InteractablePin.hpp"

/// What the three editing pins share: shown while their mount point holds one of their accessories
/// during an accessory tab, and opening their window (through their own message) when tapped.
class InteractableEditingPin : public engine::Behaviour, public IInteractable {
public:
    enum class Side { Front = 0, Rear = 1, Left = 2, Right = 3 };

    InteractableEditingPin() = default;
    InteractableEditingPin(const InteractableEditingPin& other);

    Side side = Side::Front;
    std::vector<std::string> accID;
    engine::Ref<AccessoryContainer> container;
    bool interactable = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Color color = engine::Color::white();
    engine::Vector3 originalDirection{};

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void SetPinActive(bool value);
    void EnableTabListeners(bool value);
    void UpdateTransparency();
    void OnInteracted() override;

    void SetPinActive(const UIEvent::OnAccessoryTabOpened& message);
    void SetPinActive(const UIEvent::MenuPin& message);
    void CheckPinActivation(const UIEvent::OnAccessorySelected& message);

protected:
    /// Raises this pin's window message.
    virtual void SendWindowMessage(bool open) = 0;

private:
    bool Edits(const std::string& accessoryID) const;
    bool listeningTab_ = false;
    int tabListeners_ = 0;
};

/// Opens the custom colour window (UIEvent::ColorPin).
class InteractableColorPin : public InteractableEditingPin {
public:
    /// Kept with the pin's fields; nothing reads it.
    bool isPreviousPin = false;

protected:
    void SendWindowMessage(bool open) override;
};

/// Opens the custom text window (UIEvent::TextPin).
class InteractableTextPin : public InteractableEditingPin {
protected:
    void SendWindowMessage(bool open) override;
};

/// Opens the custom strobe-colour window (UIEvent::StrobeColorPin).
class InteractableStrobeColorPin : public InteractableEditingPin {
protected:
    void SendWindowMessage(bool open) override;
};
