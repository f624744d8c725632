// The career's result screens in the driving interface: the income popup and the career-complete table.
#pragma once

namespace engine {
class GameObject;
}

namespace CareerScreens {
/// Builds the income popup (its info, passenger and income labels, the double-it and take-it
/// buttons) and the career-complete table (its rows' holder, row template and OK button), both
/// hidden, under `root`, with the container that shows them.
void Build(engine::GameObject& root);
}  // namespace CareerScreens
