// The career's result screens in the driving interface: the income popup, the career-complete table and the route-complete panel.
#pragma once

namespace engine {
class GameObject;
}

namespace CareerScreens {
/// Builds the income popup (its info, passenger and income labels, the double-it and take-it
/// buttons), the career-complete table (its rows' holder, row template, OK button and the trip
/// button that opens the route-complete panel) and the route-complete panel (station, travel
/// time, average and top speed, continue button), all hidden, under `root`, with the containers
/// that show them.
void Build(engine::GameObject& root);
}  // namespace CareerScreens
