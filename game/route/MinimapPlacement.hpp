// The dashboard info panel in its two placements: upper right of the screen, and on the driver-view GPS screen.
#pragma once

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class Tween;
}

/// One placement of the info panel: passengers against the seat limit, cash, speed and fuel. Only
/// changed values are rewritten (the speed always is); a placement switched away keeps its texts.
class MinimapPlacement {
public:
    engine::Ref<engine::GameObject> panelInfoObject;
    engine::Ref<engine::GameObject> minimapObject;
    engine::Ref<engine::Text> passengerText, cashText, speedText, fuelText;
    engine::Ref<engine::Button> hideButton, showButton;
    engine::Vector3 panelInfoStartPos = engine::Vector3::zero();
    bool isHidden = false;
    int oldPassenger = 0;
    int oldPassengerLimit = 0;
    float oldCash = 0.0f;
    float oldFuel = 0.0f;

    virtual ~MinimapPlacement() = default;

    /// Records where the panel returns to and binds the hide and show buttons.
    virtual void Initialize();
    /// Slide the panel away and back; the base does nothing.
    virtual void Hide() {}
    virtual void Show() {}

    void SetActive(bool on);
    void DisplayInfo(int passengers, int maxPassengers, float cash, float speed, float fuel);
    void SetCash(float cash);

    /// "{0,5:N0}" in the "id-ID" culture: 20000 shows as "20.000", 900 as "  900".
    static std::string FormatCash(float cash);

protected:
    engine::Vector3 PanelPosition() const;
    /// Moves the panel's world position to `to` in `seconds` with `ease`, killing a running move.
    void Slide(std::shared_ptr<engine::Tween>& tweening, const engine::Vector3& to, float seconds, bool easeOut);
    void SetShowButton(bool on);
};

/// The panel in the upper right, used outside the driver view: it slides down out of sight.
class UpperRight final : public MinimapPlacement {
public:
    std::shared_ptr<engine::Tween> tweening;

    void Hide() override;
    void Show() override;
};

/// The panel beside the in-cab GPS screen, used in the driver view: it slides sideways.
class AttachTo final : public MinimapPlacement {
public:
    std::shared_ptr<engine::Tween> tweening;
    engine::Ref<engine::RectTransform> rect;

    void Initialize() override;
    void Hide() override;
    void Show() override;
};
