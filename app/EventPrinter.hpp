// Prints the loading-bar requests, small loading overlays and popups of the event bus as lines of text.
#pragma once

#include <ostream>

#include "game/core/UIEvent.hpp"

/// Listens to UIEvent::FullScreenLoading, UIEvent::ShowLoading and UIEvent::ShowPopup while it
/// lives and writes one line per message to `out`, which must outlive the printer.
class EventPrinter {
public:
    explicit EventPrinter(std::ostream& out);
    ~EventPrinter();
    EventPrinter(const EventPrinter&) = delete;
    EventPrinter& operator=(const EventPrinter&) = delete;

private:
    void OnFullScreenLoading(const UIEvent::FullScreenLoading& message);
    void OnShowLoading(const UIEvent::ShowLoading& message);
    void OnShowPopup(const UIEvent::ShowPopup& message);

    std::ostream& out_;
};
