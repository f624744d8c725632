// Test fixture for the widget tests: a fresh engine and small builders of interface objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {

/// Listeners may still run while the engine is torn down (a focused input field ends its edit when
/// disabled), so what they write to outlives the engine: bases go after the fixture's engine.
struct CallLog {
    /// What listeners saw, in order.
    std::vector<std::string> calls;
};

class WidgetFixture : protected CallLog, public EngineFixture {
protected:
    /// An interface object with a RectTransform under parent (a root when parent is null).
    static engine::GameObject* Node(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
        object->AddComponent<engine::RectTransform>();
        return object;
    }
    /// A button with a child "Text" label.
    static engine::Button* MakeButton(const std::string& name, const std::string& label,
                                      engine::GameObject* parent = nullptr) {
        engine::GameObject* object = Node(name, parent);
        auto* button = object->AddComponent<engine::Button>();
        Node("Text", object)->AddComponent<engine::Text>()->SetText(label);
        return button;
    }
    static engine::Text* MakeText(const std::string& name, const std::string& text, engine::GameObject* parent) {
        auto* widget = Node(name, parent)->AddComponent<engine::Text>();
        widget->SetText(text);
        return widget;
    }
};

}  // namespace busgame::test
