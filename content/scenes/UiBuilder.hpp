// Small builders of interface objects for the sample scenes: panels, labels, buttons, toggles, sliders.
#pragma once

#include <string>

#include "engine/math/Vector.hpp"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
class Transform;
}  // namespace engine

/// Every object made here carries a RectTransform and is made under `parent` (nullptr: a root of
/// the scene being built). Labels are the texts a player reads; the runner finds buttons by them.
class UiBuilder {
public:
    /// An empty rectangle, active unless `active` is false.
    static engine::GameObject* Panel(const std::string& name, engine::Transform* parent, bool active = true);
    /// A root canvas.
    static engine::GameObject* Canvas(const std::string& name);
    static engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text);
    /// A button with an image and a child label "Text".
    static engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& label);
    /// A toggle with a child label "Label"; in `group` when one is given.
    static engine::Toggle* Toggle(const std::string& name, engine::Transform* parent, const std::string& label,
                                  engine::ToggleGroup* group = nullptr);
    /// A toggle group on a new panel; switching off is not allowed.
    static engine::ToggleGroup* ToggleGroup(const std::string& name, engine::Transform* parent);
    static engine::Slider* Slider(const std::string& name, engine::Transform* parent, float minValue, float maxValue,
                                  bool wholeNumbers);
    /// A dropdown with a child caption text.
    static engine::Dropdown* Dropdown(const std::string& name, engine::Transform* parent);
    static void Place(engine::GameObject& object, engine::Vector2 anchoredPosition, engine::Vector2 size);
};
