// The tappable mount-point pins of the garage's preview bus, fading as their side turns away.
#pragma once

#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "game/core/UIEvent.hpp"

namespace engine {
class BoxCollider;
class SpriteRenderer;
}  // namespace engine
class AccessoryContainer;

/// Everything the garage's touch raycaster can tap.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void OnInteracted() = 0;
};

namespace pinfade {
/// Alpha of a pin whose side's outward direction d is seen along the pin's forward f: 1, 0.75, 0.5 or
/// 0 by bands of 22.5 degrees between d and -f; `interactable` is false in the last band.
float AlphaFor(engine::Vector3 d, engine::Vector3 f, bool& interactable);
/// Outward direction of a side index (Front, Rear, Left, Right); zero for any other.
engine::Vector3 SideDirection(int side);
}  // namespace pinfade

/// A mount-point pin: shown while an accessory tab accepts its types, it opens the list of its
/// mount point when tapped.
class InteractablePin : public engine::Behaviour, public IInteractable {
public:
    enum class Side { Front = 0, Rear = 1, Left = 2, Right = 3, Interior = 4 };

    InteractablePin() = default;
    InteractablePin(const InteractablePin& other);

    Side side = Side::Front;
    std::vector<int> accessoryTypes;
    engine::Ref<AccessoryContainer> container;
    bool interactable = false;
    bool isPreviousPin = false;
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

private:
    bool listeningTab_ = false;
    int tabListeners_ = 0;
};
