/*
 * Records interface calls in one shared state. Pass empties the record, runs the registered
 * drawers, whose calls fill it, and returns a copy. Slider moves wait in the same state for the
 * next pass.
 */
#include "engine/ui/ImmediateGui.hpp"

#include <algorithm>
#include <optional>

namespace engine {
namespace {
struct State {
    // Not owned: a drawer must unregister before it is destroyed.
    std::vector<ImmediateGui::Drawer*> drawers;
    std::vector<ImmediateGui::Call> calls;
    std::vector<std::pair<Rect, float>> moves;
};

State& S() {
    static State state;
    return state;
}

bool Same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void ImmediateGui::Register(Drawer* drawer) {
    auto& drawers = S().drawers;
    if (std::find(drawers.begin(), drawers.end(), drawer) == drawers.end()) drawers.push_back(drawer);
}

void ImmediateGui::Unregister(Drawer* drawer) { std::erase(S().drawers, drawer); }

std::vector<ImmediateGui::Call> ImmediateGui::Pass() {
    S().calls.clear();
    // A drawer may switch another off during the pass: walk a copy, skipping the ones gone meanwhile.
    const auto drawers = S().drawers;
    for (Drawer* drawer : drawers) {
        if (std::find(S().drawers.begin(), S().drawers.end(), drawer) != S().drawers.end()) drawer->OnGUI();
    }
    // Cleared only after the drawers ran, since sliders read the moves; one that matched no slider
    // is dropped too.
    S().moves.clear();
    return S().calls;
}

void ImmediateGui::Label(Rect rect, const std::string& text) { S().calls.push_back({"Label", rect, text, 0.0f}); }

float ImmediateGui::HorizontalSlider(Rect rect, float value, float minValue, float maxValue) {
    // A slider is known only by its exact rectangle, and the last matching move wins: with range
    // 0..10, moves to 7 and then 12 give 10.
    for (const auto& [at, moved] : S().moves) {
        if (Same(at, rect)) value = moved;
    }
    value = std::clamp(value, minValue, maxValue);
    S().calls.push_back({"HorizontalSlider", rect, "", value});
    return value;
}

void ImmediateGui::MoveSlider(Rect rect, float value) { S().moves.emplace_back(rect, value); }

}  // namespace engine
