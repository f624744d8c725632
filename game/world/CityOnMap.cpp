/*
 * Turns a tap on a city marker into a choice of source or destination. The button listener added
 * in Awake leads to OnTap, which reads the route page's current tab and hands this marker to the
 * map menu. The id and the name are read back from the object and the title, so no separate copy
 * has to be kept in step.
 */
#include "game/world/CityOnMap.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/world/MapMenu.hpp"
#include "game/world/RouteSelectionMenuV2.hpp"

void CityOnMap::Awake() {
    _button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    _rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    if (_button) {
        engine::Ref<CityOnMap> self(this);
        _button->onClick.AddListener([self] {
            // The Ref is tested at the time of the tap, so an empty one makes the tap do nothing.
            if (self) self->OnTap();
        });
    }
    // Overwrites the title with the id, so a display name has to be set after Awake to last.
    SetCityName(gameObject().name());
    const engine::Vector3 local = transform().localPosition();
    _location = {local.x, local.y};
}

std::string CityOnMap::ID() const { return gameObject().name(); }

void CityOnMap::SetID(const std::string& id) { gameObject().SetName(id); }

std::string CityOnMap::Name() const { return title ? title->text() : std::string(); }

void CityOnMap::SetCityName(const std::string& name) {
    if (title) {
        title->SetText(name);
    }
}

void CityOnMap::SetLocation(engine::Vector2 location) {
    _location = location;
    transform().SetPosition({location.x, location.y, 0.0f});
}

void CityOnMap::OnTap() {
    if (!mapMenu || !mapMenu->routeMenu) {
        return;
    }
    RouteSelectionMenuV2& page = *mapMenu->routeMenu;
    const int tab = page.CurrentTab();
    if (tab == static_cast<int>(RouteSelectionMenuV2::TabType::Source) && mapMenu->DestinationCity() != this) {
        mapMenu->SetSourceCity(this);
    } else if (tab == static_cast<int>(RouteSelectionMenuV2::TabType::Destination) && mapMenu->SourceCity() != this) {
        mapMenu->SetDestinationCity(this);
    } else {
        // A city already chosen as the other end lands here too: no route is drawn and the page
        // stays on its tab.
        return;
    }
    mapMenu->DrawRoute();
    page.NextTabButtonOnClick();
}

void CityOnMap::SwitchState(bool on) {
    if (image) {
        image->SetColor(on ? kSelectedColor : kNormalImage);
    }
    if (title) {
        title->SetColor(on ? kSelectedColor : kNormalText);
    }
    outlineColor = on ? kSelectedOutline : kNormalOutline;
}

engine::Vector3 CityOnMap::GetCityLocation() const {
    const engine::Vector3 local = transform().localPosition();
    const float width = _rectTransform ? _rectTransform->rect().width : 0.0f;
    // Assumes a pivot in the middle of the marker: at x 100 with width 80 and diameter 20, the
    // left end is 60 and the circle's centre 70.
    return {local.x - width * 0.5f + cityDiameter * 0.5f, local.y, 0.0f};
}
