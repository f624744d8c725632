// Writes the text of UIEvent::LogText into a text line.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/UIEvent.hpp"

/// The text line shows the latest UIEvent::LogText message.
class LogListener : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Log;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnLogText(const UIEvent::LogText& message);
};
