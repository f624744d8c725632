/*
 * Counts frames for an on-screen readout and sets the time scale from a slider.
 */
#include "game/extras/DebugGuiTools.hpp"

#include <string>

#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"

void FpsOverlay::Start() { timeA = engine::Time::timeSinceLevelLoad(); }

void FpsOverlay::Update() {
    ++fps;
    const float now = engine::Time::timeSinceLevelLoad();
    // The comparison is strict: with a frame every 0.25 s, a window stays open at 1.0 and closes
    // at 1.25, so its count is 5.
    if (now - timeA > 1.0f) {
        lastFPS = fps;
        timeA = now;
        fps = 0;
    }
}

void FpsOverlay::OnGUI() {
    const engine::Rect at(static_cast<float>(engine::Screen::width() / 2), static_cast<float>(engine::Screen::height() / 2),
                          250.0f, 250.0f);
    engine::ImmediateGui::Label(at, std::to_string(lastFPS));
}

void RainGUI::Update() { engine::Time::SetTimeScale(currentTime); }

void RainGUI::OnGUI() {
    engine::ImmediateGui::Label(kLabelRect, "Time");
    currentTime = engine::ImmediateGui::HorizontalSlider(kSliderRect, currentTime, 0.02f, 1.0f);
    // Applied here as well as in Update, so a drag takes effect without waiting for the next
    // frame.
    engine::Time::SetTimeScale(currentTime);
}
