/*
 * Turns three kinds of interface messages into lines of text on the given stream. The constructor
 * registers one handler for each kind on the event bus, and the destructor takes the same three
 * off again. The handlers keep nothing between messages, so what is printed depends on the current
 * message alone.
 */
#include "app/EventPrinter.hpp"

#include <fmt/format.h>

#include "game/core/EventManager.hpp"

namespace {
const char* ModeName(LoadingMode mode) {
    switch (mode) {
        case LoadingMode::Plain: return "Plain";
        case LoadingMode::Text: return "Text";
        case LoadingMode::PlainTransparent: return "PlainTransparent";
    }
    // Reached only by a value that matches none of the cases above.
    return "?";
}
}  // namespace

EventPrinter::EventPrinter(std::ostream& out) : out_(out) {
    EventManager::AddListener<UIEvent::FullScreenLoading>(this, &EventPrinter::OnFullScreenLoading);
    EventManager::AddListener<UIEvent::ShowLoading>(this, &EventPrinter::OnShowLoading);
    EventManager::AddListener<UIEvent::ShowPopup>(this, &EventPrinter::OnShowPopup);
}

EventPrinter::~EventPrinter() {
    // Each removal names the same object and method as its registration. A listener added in the
    // constructor needs its line here too, or the bus would keep a pointer to a destroyed printer.
    EventManager::RemoveListener<UIEvent::FullScreenLoading>(this, &EventPrinter::OnFullScreenLoading);
    EventManager::RemoveListener<UIEvent::ShowLoading>(this, &EventPrinter::OnShowLoading);
    EventManager::RemoveListener<UIEvent::ShowPopup>(this, &EventPrinter::OnShowPopup);
}

void EventPrinter::OnFullScreenLoading(const UIEvent::FullScreenLoading& message) {
    if (message.Show) {
        // The g format drops trailing zeros, so a range from 0 to 50 is printed as 0% -> 50%.
        out_ << fmt::format("[loading bar] {:g}% -> {:g}% \"{}\"\n", message.ProgressMin, message.ProgressMax,
                            message.Message);
    } else {
        out_ << "[loading bar] hidden\n";
    }
}

void EventPrinter::OnShowLoading(const UIEvent::ShowLoading& message) {
    if (message.show) {
        out_ << fmt::format("[loading] shown ({}) \"{}\"\n", ModeName(message.mode), message.message);
    } else {
        out_ << "[loading] hidden\n";
    }
}

void EventPrinter::OnShowPopup(const UIEvent::ShowPopup& message) {
    // A popup message may come without a parameter; it has no title or buttons to read, so nothing
    // is printed.
    if (!message.parameter) {
        return;
    }
    out_ << fmt::format("[popup] {}: {}\n", message.parameter->title, message.parameter->message);
    for (const PopupAction& action : message.parameter->actions) {
        out_ << fmt::format("[popup]   button \"{}\"\n", action.Message);
    }
}
