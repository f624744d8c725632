// A menu page of the sample scenes that shows itself by activating its object.
#pragma once

#include "game/core/MenuController.hpp"

/// Stands in for the menu pages whose own behaviour is not part of the sample world yet: Show
/// activates the page's object, Hide deactivates it.
class PlainMenuPage : public MenuController {
public:
    void Show() override;
    void Hide() override;
};
