// The HUD's minimap panel: the picture of the road map drawn on the control layer.
#pragma once

#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"

/// Shows the minimap camera's picture. The player can slide the panel away (HideMinimap, a show
/// button appears) and back (ShowMinimap); the HUD's opacity states switch it on and off and set its
/// opacity independently of that. Unset references fall back to this component's own object and its
/// raw image.
class RawImageMinimapUI : public engine::Behaviour {
public:
    static constexpr float kSlideSeconds = 2.0f;

    engine::Vector3 minimapStartPos = engine::Vector3::zero();
    engine::Ref<engine::Transform> minimapParent;
    bool isHidden = false;
    engine::Ref<engine::Image> _ButtonShowImage;
    engine::Ref<engine::RawImage> _MapImage;

    void Start() override;
    /// Slides the panel below the screen (its height mirrored) and shows the show button.
    void HideMinimap();
    /// Slides the panel back to where it was when hidden and hides the show button.
    void ShowMinimap();
    /// The alpha of the picture and of the show button, each when present.
    void SetOpacity(float opacity);
    /// Switches the panel on or off; while it is slid away the show button follows.
    void EnableSelf(bool on);

    bool IsShown() const;
    float Opacity() const;

private:
    engine::Transform& Parent();
    engine::RawImage* MapImage() const;
    void SetShowButton(bool on);
    std::shared_ptr<engine::Tween> slide_;
};
