// The empty page that stands for the in-app file browser on the menu back stack.
#pragma once

#include "game/core/MenuController.hpp"

/// Registered under "FileBrowser" so that the navigator's Back can close the browser.
class FileBrowserMenu : public MenuController {
public:
    void Show() override {}
    void Hide() override {}
};
