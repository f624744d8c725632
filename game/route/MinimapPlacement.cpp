/*
 * Writes the trip figures on the info panel and slides the panel out of view and back, in one way
 * for the screen corner and in another for the cab. Initialize has to run first: it stores the
 * panel's resting position and wires the two buttons to the virtual Hide and Show, so each
 * placement runs its own slide. Both slides go through one helper that stops the previous tween,
 * and both update isHidden, from which SetActive decides whether the show button belongs on
 * screen.
 */
#include "game/route/MinimapPlacement.hpp"

#include <cmath>
#include <string>

#include "engine/core/Transform.hpp"
#include "engine/text/Culture.hpp"
#include "engine/text/Format.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/GameController.hpp"

namespace {
constexpr float kHideSeconds = 0.65f;
constexpr float kShowSeconds = 1.0f;
/// The share of the panel's width by which the attached panel slides out.
constexpr float kAttachedSlideWidths = 2.5f;

std::string WholeNumber(float value) {
    // Halves go to the even neighbour, as the panel has always shown them.
    return engine::Format::Number(static_cast<double>(std::nearbyint(value)), "0", engine::Culture::Invariant());
}
}  // namespace

std::string MinimapPlacement::FormatCash(float cash) {
    return engine::Format::Composite("{0,5:N0}", engine::Culture::Get("id-ID"), static_cast<double>(cash));
}

void MinimapPlacement::Initialize() {
    panelInfoStartPos = PanelPosition();
    // The listeners capture this object by pointer, so it has to stay alive as long as the buttons
    // can be clicked.
    if (hideButton) {
        hideButton->onClick.AddListener([this] { Hide(); });
    }
    if (showButton) {
        showButton->onClick.AddListener([this] { Show(); });
    }
}

engine::Vector3 MinimapPlacement::PanelPosition() const {
    return panelInfoObject ? panelInfoObject->transform().position() : engine::Vector3::zero();
}

void MinimapPlacement::SetShowButton(bool on) {
    if (showButton) {
        showButton->gameObject().SetActive(on);
    }
}

void MinimapPlacement::SetActive(bool on) {
    if (panelInfoObject) {
        panelInfoObject->SetActive(on);
    }
    // A panel that was slid away is still out of view when it is switched on again, so its show
    // button has to come back with it.
    SetShowButton(on && isHidden);
    if (minimapObject) {
        minimapObject->SetActive(on);
    }
}

void MinimapPlacement::DisplayInfo(int passengers, int maxPassengers, float cash, float speed, float fuel) {
    if (passengers != oldPassenger || maxPassengers != oldPassengerLimit) {
        if (passengerText) {
            std::string text = std::to_string(passengers);
            // With a limit of zero just the count is shown: 12 passengers read "12", while 12
            // passengers and 40 seats read "12/40".
            if (maxPassengers != 0) {
                text += "/" + std::to_string(maxPassengers);
            }
            passengerText->SetText(std::move(text));
        }
        oldPassenger = passengers;
        oldPassengerLimit = maxPassengers;
    }
    if (cash != oldCash) {
        SetCash(cash);
        oldCash = cash;
    }
    if (speedText) {
        speedText->SetText(WholeNumber(speed));
    }
    if (fuel != oldFuel) {
        if (fuelText) {
            fuelText->SetText(engine::Format::Number(static_cast<double>(fuel), "", engine::Culture::Invariant()));
        }
        oldFuel = fuel;
    }
}

void MinimapPlacement::SetCash(float cash) {
    if (cashText) {
        cashText->SetText(FormatCash(cash));
    }
}

void MinimapPlacement::Slide(std::shared_ptr<engine::Tween>& tweening, const engine::Vector3& to, float seconds,
                             bool easeOut) {
    // Two tweens on one transform would both write its position, so the old one is stopped before
    // a new one starts.
    if (tweening) {
        tweening->Kill();
    }
    if (!panelInfoObject) {
        return;
    }
    tweening = engine::DOMove(panelInfoObject->transform(), to, seconds)
                   ->SetEase(easeOut ? engine::Ease::OutQuart : engine::Ease::InQuart);
}

void UpperRight::Hide() {
    const engine::Vector3 start = panelInfoStartPos;
    // The height is mirrored through zero: a panel resting at y 150 travels to y -150.
    Slide(tweening, engine::Vector3(start.x, -start.y, start.z), kHideSeconds, false);
    SetShowButton(true);
    isHidden = true;
}

void UpperRight::Show() {
    Slide(tweening, panelInfoStartPos, kShowSeconds, true);
    SetShowButton(false);
    isHidden = false;
}

void AttachTo::Initialize() {
    MinimapPlacement::Initialize();
    rect = engine::Ref<engine::RectTransform>(panelInfoObject ? panelInfoObject->GetComponent<engine::RectTransform>()
                                                              : nullptr);
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->playerBus) {
        if (auto* effects = gc->playerBus->GetComponent<ZORVEKVehicleVisualEffects>()) {
            minimapObject = effects->gps;
        }
    }
}

void AttachTo::Hide() {
    // The resting place is read again here, so Show returns to where the panel stood when it was
    // hidden. A panel 200 wide travels 500 along x; without a rect the width counts as zero and
    // the target is the current position.
    panelInfoStartPos = PanelPosition();
    const float width = rect ? rect->sizeDelta().x : 0.0f;
    const engine::Vector3 start = panelInfoStartPos;
    Slide(tweening, engine::Vector3(start.x + kAttachedSlideWidths * width, start.y, start.z), kHideSeconds, true);
    SetShowButton(true);
    isHidden = true;
}

void AttachTo::Show() {
    Slide(tweening, panelInfoStartPos, kShowSeconds, false);
    SetShowButton(false);
    isHidden = false;
}
