/*
 * Holds the screen settings in one process-wide record that the static getters and setters share,
 * so a change is seen by every later read.
 */
#include "engine/core/Screen.hpp"

namespace engine {
namespace {

struct State {
    int sleepTimeout = SleepTimeout::SystemSetting;
    int width = 1920;
    int height = 1080;
    bool fullScreen = true;
    float dpi = 160.0f;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { S().sleepTimeout = timeout; }
int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
bool Screen::fullScreen() { return S().fullScreen; }
float Screen::dpi() { return S().dpi; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    S().width = width;
    S().height = height;
    S().fullScreen = fullScreen;
}

// Assigning a fresh State restores the member initialisers above, so the defaults are written in
// one place.
void Screen::Reset() { S() = State{}; }

}  // namespace engine
