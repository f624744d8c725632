/*
 * Shows a button at the screen's edge while one particular city's marker is out of view, and
 * scrolls the map to that marker when tapped. Awake gathers the components and subscribes to the
 * map's event; Init then finds the marker and starts the check. From there a routine compares the
 * marker with the screen rectangle every frame and shows or hides the button. A tap starts a
 * second routine that moves the scroll position.
 */
#include "game/world/NewCityMapManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/world/CityOnMap.hpp"
#include "game/world/MapMenu.hpp"

namespace {
constexpr float kSideOffset = 0.6f;
constexpr float kLowestMargin = 55.0f;
constexpr float kHighestShare = 0.77f;
constexpr float kTextInset = 20.0f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

engine::RectTransform* RectOf(engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void NewCityMapManager::Awake() {
    screenRect = engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()) * kVisibleHeightShare);
    mapMenu = engine::Ref<MapMenu>(GetComponent<MapMenu>());
    petaScroller = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
    myCanvasRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    if (button) {
        buttonRect = engine::Ref<engine::RectTransform>(RectOf(button.get()));
        const auto& children = button->children();
        // The child order matters: the first is the arrow and the second the text. With fewer than
        // two children both stay unset and their layout is skipped.
        if (children.size() > 1) {
            arrowRect = engine::Ref<engine::RectTransform>(RectOf(children.At(0)));
            textRect = engine::Ref<engine::RectTransform>(RectOf(children.At(1)));
        }
    }
    if (mapMenu) {
        mapMenu->CityMapGenerated.Add(this, &NewCityMapManager::Init);
    }
}

void NewCityMapManager::OnDestroy() {
    if (mapMenu) {
        // Pairs with the subscription in Awake, so the map does not call a destroyed manager.
        mapMenu->CityMapGenerated.Remove(this, &NewCityMapManager::Init);
    }
}

// Has no effect until Init has found the marker; after that it restarts the check when the object
// is enabled again.
void NewCityMapManager::OnEnable() { Play(); }

void NewCityMapManager::Init() {
    if (newCity.empty() || !mapMenu) {
        return;
    }
    const auto marker = mapMenu->citiesLookup.find(newCity);
    if (marker == mapMenu->citiesLookup.end() || !marker->second) {
        return;
    }
    // The title's parent is the marker itself.
    engine::GameObject* markerObject = &marker->second->gameObject();
    if (marker->second->title && marker->second->title->gameObject().parentObject() != nullptr) {
        markerObject = marker->second->title->gameObject().parentObject();
    }
    target = engine::Ref<engine::RectTransform>(RectOf(markerObject));
    contentSize = engine::Ref<engine::RectTransform>(RectOf(mapMenu->mapContent.get()));
    // Init runs each time the markers are generated. The flag keeps the tap bound once, since a
    // second listener would start two scroll movements per tap.
    if (!clickBound_ && button) {
        if (auto* tap = button->GetComponent<engine::Button>()) {
            // The listener holds a reference that it tests on each tap, because the button may
            // outlive this component.
            engine::Ref<NewCityMapManager> self(this);
            tap->onClick.AddListener([self] {
                if (self) self->OnButtonClicked();
            });
            clickBound_ = true;
        }
    }
    Play();
}

void NewCityMapManager::Play() {
    if (target) {
        // The running check is stopped first, so that no two loops drive the button at once.
        StopRoutine(co);
        co = StartRoutine(VisibilityCheck());
    }
}

engine::Routine NewCityMapManager::VisibilityCheck() {
    while (true) {
        if (IsVisible()) {
            HideButton();
        } else {
            ShowButton();
        }
        // Checked again every frame because the marker's position changes as the map is scrolled.
        co_await engine::NextFrame();
    }
}

bool NewCityMapManager::IsVisible() const {
    if (!target) {
        return false;
    }
    const engine::Vector3 at = target->position();
    return screenRect.Contains({at.x, at.y});
}

void NewCityMapManager::HideButton() {
    if (button) {
        button->SetActive(false);
    }
}

void NewCityMapManager::ShowButton() {
    if (!button || !target) {
        return;
    }
    // The magnitude is taken because the sign is rewritten below. On the right side the stored x
    // is negative, and without the absolute value the arrow would flip sides every frame.
    const float arrowX = arrowRect ? std::fabs(arrowRect->anchoredPosition().x) : 0.0f;
    if (!button->activeInHierarchy()) {
        button->SetActive(true);
    }
    const engine::Vector3 marker = target->position();
    bool left = true;
    if (marker.x <= 0.0f) {
        PlaceOnSide(true, marker.y);
    } else if (marker.x >= screenRect.width) {
        left = false;
        PlaceOnSide(false, marker.y);
    }
    if (arrowRect) {
        // Only the horizontal anchor moves to the chosen edge; the vertical values are read back
        // and kept.
        const float side = left ? 0.0f : 1.0f;
        arrowRect->SetAnchorMin({side, arrowRect->anchorMin().y});
        arrowRect->SetAnchorMax({side, arrowRect->anchorMax().y});
        arrowRect->SetAnchoredPosition({left ? arrowX : -arrowX, arrowRect->anchoredPosition().y});
        arrowRect->transform().SetLocalEulerAngles({0.0f, 0.0f, left ? -90.0f : 90.0f});
    }
    if (textRect) {
        textRect->SetOffsetMin({left ? kTextInset : 0.0f, textRect->offsetMin().y});
        textRect->SetOffsetMax({left ? 0.0f : -kTextInset, textRect->offsetMax().y});
    }
}

// Anchors the button to a lower corner of its parent and sets its height from the marker's,
// converted from screen to canvas units. A marker at 960 on a screen 1920 high, with a canvas 1280
// high, gives y = 640.
void NewCityMapManager::PlaceOnSide(bool left, float markerY) {
    if (!buttonRect) {
        return;
    }
    const engine::Rect own = buttonRect->rect();
    const float canvasHeight = myCanvasRect ? myCanvasRect->rect().height : 0.0f;
    // At least 1, so the division below cannot be by zero.
    const float screenHeight = static_cast<float>(std::max(engine::Screen::height(), 1));
    const engine::Vector2 anchor = left ? engine::Vector2{0.0f, 0.0f} : engine::Vector2{1.0f, 0.0f};
    buttonRect->SetAnchorMin(anchor);
    buttonRect->SetAnchorMax(anchor);
    float y = markerY / screenHeight * canvasHeight;
    // Keeps the button off the lower and upper ends. With a button 100 high and a canvas 1280
    // high, y stays between 105 and 985.6.
    const float lowest = own.height / 2.0f + kLowestMargin;
    if (y < lowest) {
        y = lowest;
    } else if (y > kHighestShare * canvasHeight) {
        y = kHighestShare * canvasHeight;
    }
    // The sign points inwards from the anchored edge: a button 100 wide sits at 60 on the left and
    // -60 on the right.
    buttonRect->SetAnchoredPosition({(left ? kSideOffset : -kSideOffset) * own.width, y});
}

void NewCityMapManager::OnButtonClicked() {
    engine::ScrollRect* scroll = mapMenu ? mapMenu->GetComponent<engine::ScrollRect>() : nullptr;
    if (scroll == nullptr || !target) {
        return;
    }
    // The start position is captured at the tap, so the movement runs from where the map is then.
    StartRoutine(MoveContainerTo(engine::Ref<engine::ScrollRect>(scroll), scroll->normalizedPosition(),
                                 GetScrollPosition(*target)));
}

engine::Vector2 NewCityMapManager::GetScrollPosition(const engine::RectTransform& marker) const {
    const engine::Rect content = contentSize ? contentSize->rect() : engine::Rect();
    const engine::Vector2 at = marker.anchoredPosition();
    const float nx = content.width > 0.0f ? Clamp01(at.x / content.width) : 0.0f;
    const float ny = content.height > 0.0f ? Clamp01(at.y / content.height) : 0.0f;
    // Stretches the middle half of the content over the whole scroll range: a share of 0.25 gives
    // 0, 0.5 gives 0.5 and 0.75 gives 1, and shares beyond these are clamped. Content without a
    // size gives 0.
    return {Clamp01(2.0f * nx - 0.5f), Clamp01(2.0f * ny - 0.5f)};
}

// Moves in a straight line from origin to dest in about one second, as t grows by the frame time.
// It also ends if the scroller is destroyed meanwhile.
engine::Routine NewCityMapManager::MoveContainerTo(engine::Ref<engine::ScrollRect> petaContainer,
                                                   engine::Vector2 origin, engine::Vector2 dest) {
    float t = 0.0f;
    while (petaContainer) {
        const engine::Vector2 now = petaContainer->normalizedPosition();
        const float dx = now.x - dest.x;
        const float dy = now.y - dest.y;
        // Compares the squared distance, so no root is needed; the limit corresponds to 0.00001 in
        // normalized units.
        if (dx * dx + dy * dy < 1e-10f) {
            co_return;
        }
        // Clamped so that a long frame lands on the destination instead of beyond it.
        const float share = Clamp01(t);
        petaContainer->SetNormalizedPosition({origin.x + (dest.x - origin.x) * share, origin.y + (dest.y - origin.y) * share});
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}
