// The HUD's minimap panel: the picture of the road map drawn on the control layer.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/RawImage.hpp"

/// Shows the minimap picture on its own object's raw image. The map's drawing belongs to the
/// minimap service; the HUD only switches the panel on and off and sets its opacity.
class RawImageMinimapUI : public engine::Behaviour {
public:
    /// Shows or hides the panel (its object's active flag).
    void EnableSelf(bool on) { gameObject().SetActive(on); }
    /// The picture's alpha; without a raw image nothing changes.
    void SetOpacity(float opacity) {
        if (auto* image = GetComponent<engine::RawImage>()) image->SetAlpha(opacity);
    }
    bool IsShown() const { return gameObject().activeSelf(); }
    float Opacity() const {
        const auto* image = GetComponent<engine::RawImage>();
        return image != nullptr ? image->color().a : 0.0f;
    }
};
