#include "game/core/QuitOnEscapeOrBack.hpp"

#include "engine/core/Application.hpp"
#include "engine/input/Input.hpp"

void QuitOnEscapeOrBack::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        engine::Application::Quit();
    }
}
