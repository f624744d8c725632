// Base of the chat buttons of the online mode: a history click and a quick-reply action.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/ui/ActionEvent.hpp"

/// The chat layer that would feed messages, open the history and take replies is not part of the game.
class ChatActionButton : public engine::Behaviour {
public:
    /// Raised by a click on the button's history button.
    engine::ActionEvent<> historyOnClick;
    /// Takes the text of a finished quick reply.
    std::function<void(const std::string&)> quickReplyOnEndEdit;

    /// Shows a message; nothing while the button's object is inactive.
    virtual void ShowText(const std::string& text) = 0;
};
