// One city marker on the route map: its circle, its title and the tap that picks it.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

class MapMenu;

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

/// The marker's object name is the city id and its title text the city name. A tap picks the city
/// as source on the route page's Source tab (unless it is the destination) or as destination on
/// the Destination tab (unless it is the source), draws the route and moves the page on a tab.
class CityOnMap : public engine::Behaviour {
public:
    static constexpr engine::Color kSelectedColor{0.0f, 0.693069f, 1.0f, 1.0f};
    static constexpr engine::Color kSelectedOutline{0.0f, 0.0f, 0.0f, 0.5019608f};
    static constexpr engine::Color kNormalImage{0.1960784f, 0.2235294f, 0.2784314f, 1.0f};
    static constexpr engine::Color kNormalText{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kNormalOutline{0.0f, 0.0f, 0.0f, 1.0f};

    engine::Ref<MapMenu> mapMenu;
    engine::Ref<engine::Image> image;
    /// The title's text; its outline is kept as `outlineColor` (the engine draws no outline).
    engine::Ref<engine::Text> title;
    float cityDiameter = 0.0f;
    engine::Color outlineColor = kNormalOutline;
    engine::Event<> OnClickedCityMap;
    std::string station;

    void Awake() override;

    std::string ID() const;
    void SetID(const std::string& id);
    std::string Name() const;
    void SetCityName(const std::string& name);
    engine::Vector2 Location() const { return _location; }
    /// Stores the location and moves the marker to the world position (x, y, 0).
    void SetLocation(engine::Vector2 location);

    void OnTap();
    void SwitchState(bool on);
    /// The centre of the circle at the marker's left end, in the map's frame: the polyline's point.
    engine::Vector3 GetCityLocation() const;

private:
    engine::Vector2 _location;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::RectTransform> _rectTransform;
};
