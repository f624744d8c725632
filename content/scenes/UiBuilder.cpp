/*
 * Creates UI objects in code, each starting from Panel, which supplies the game object and its
 * RectTransform. The other builders add their component to that panel, create a child label where
 * one is needed, and return the component so that the caller can go on setting it up. Place is a
 * separate step, because the builders themselves set no position or size.
 */
#include "content/scenes/UiBuilder.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/ToggleGroup.hpp"

engine::GameObject* UiBuilder::Panel(const std::string& name, engine::Transform* parent, bool active) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    // Components that a caller adds afterwards join an object that is already active, unless
    // `active` was false.
    object->SetActive(active);
    return object;
}

engine::GameObject* UiBuilder::Canvas(const std::string& name) {
    // With a null parent the canvas becomes a root object.
    engine::GameObject* object = Panel(name, nullptr);
    object->AddComponent<engine::Canvas>();
    return object;
}

engine::Text* UiBuilder::Label(const std::string& name, engine::Transform* parent, const std::string& text) {
    auto* label = Panel(name, parent)->AddComponent<engine::Text>();
    label->SetText(text);
    return label;
}

engine::Button* UiBuilder::Button(const std::string& name, engine::Transform* parent, const std::string& label) {
    engine::GameObject* object = Panel(name, parent);
    auto* image = object->AddComponent<engine::Image>();
    auto* button = object->AddComponent<engine::Button>();
    // The button's graphic is the image on the same object, so the image has to be added first.
    button->targetGraphic = image;
    Label("Text", &object->transform(), label);
    return button;
}

engine::Toggle* UiBuilder::Toggle(const std::string& name, engine::Transform* parent, const std::string& label,
                                  engine::ToggleGroup* group) {
    engine::GameObject* object = Panel(name, parent);
    auto* toggle = object->AddComponent<engine::Toggle>();
    // Without a group the toggle switches on and off independently of the others.
    if (group != nullptr) {
        toggle->SetGroup(group);
    }
    Label("Label", &object->transform(), label);
    return toggle;
}

engine::ToggleGroup* UiBuilder::ToggleGroup(const std::string& name, engine::Transform* parent) {
    return Panel(name, parent)->AddComponent<engine::ToggleGroup>();
}

engine::Slider* UiBuilder::Slider(const std::string& name, engine::Transform* parent, float minValue,
                                  float maxValue, bool wholeNumbers) {
    auto* slider = Panel(name, parent)->AddComponent<engine::Slider>();
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    // The slider's current value is not set here, so a caller that needs a certain start value has
    // to set it after this returns.
    slider->wholeNumbers = wholeNumbers;
    return slider;
}

engine::Dropdown* UiBuilder::Dropdown(const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = Panel(name, parent);
    auto* dropdown = object->AddComponent<engine::Dropdown>();
    // The caption starts empty and no options are added; filling the list is left to the caller.
    dropdown->captionText = Label("Label", &object->transform(), "");
    return dropdown;
}

void UiBuilder::Place(engine::GameObject& object, engine::Vector2 anchoredPosition, engine::Vector2 size) {
    // An object without a RectTransform is left unchanged, with no error to tell the caller.
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition(anchoredPosition);
        rect->SetSizeDelta(size);
    }
}
