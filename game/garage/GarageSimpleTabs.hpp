// The garage tabs without behaviour of their own: bus selection, wheels and performance.
#pragma once

#include "engine/core/Transform.hpp"
#include "game/garage/GarageSubMenu.hpp"

/// Shows itself and its indicator; the tab bar's leave request hides both.
class BusSelectionSubMenu : public GarageSubMenu {
public:
    void ShowTab() override { SetTabVisible(true); }
    void HideTab(int) override { SetTabVisible(false); }
};

/// Drawn on top of its siblings when opened.
class WheelSubMenu : public GarageSubMenu {
public:
    void ShowTab() override { gameObject().transform().SetAsLastSibling(); }
};

class PerformanceSubMenu : public GarageSubMenu {};
