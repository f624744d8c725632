// The pointer to a newly added city on the route map while its marker is off screen.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Vector.hpp"

class MapMenu;

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

/// On the route map's object. Once the map has placed its markers it watches the marker of
/// `newCity` every frame: off screen, a pointer button shows at the left or right edge at the
/// marker's height with its arrow turned towards it; tapping it scrolls the map to the marker in
/// one second. An empty `newCity` does nothing.
class NewCityMapManager : public engine::Behaviour {
public:
    static constexpr float kVisibleHeightShare = 0.88f;

    std::string newCity;
    /// The pointer button: child 0 is the arrow, child 1 the text.
    engine::Ref<engine::GameObject> button;
    engine::Ref<MapMenu> mapMenu;
    engine::Ref<engine::RectTransform> target;
    engine::Ref<engine::RectTransform> contentSize;
    engine::Ref<engine::RectTransform> buttonRect;
    engine::Ref<engine::ScrollRect> petaScroller;
    engine::Rect screenRect;
    engine::Ref<engine::RectTransform> myCanvasRect;
    engine::Ref<engine::RectTransform> arrowRect;
    engine::Ref<engine::RectTransform> textRect;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Init();
    void Play();
    bool IsVisible() const;
    void HideButton();
    void ShowButton();
    void OnButtonClicked();
    engine::Vector2 GetScrollPosition(const engine::RectTransform& marker) const;
    engine::Routine MoveContainerTo(engine::Ref<engine::ScrollRect> petaContainer, engine::Vector2 origin,
                                    engine::Vector2 dest);

private:
    engine::Routine VisibilityCheck();
    void PlaceOnSide(bool left, float markerY);

    engine::RoutineHandle co;
    bool clickBound_ = false;
};
