#include "engine/input/Input.hpp"

namespace engine {
namespace {

struct State {
    InputSource* source = nullptr;
    KeySet previous;
    KeySet current;
};

State& S() {
    static State state;
    return state;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

}  // namespace

bool Input::GetKeyDown(KeyCode key) { return S().current.test(Index(key)) && !S().previous.test(Index(key)); }
bool Input::GetKey(KeyCode key) { return S().current.test(Index(key)); }
bool Input::GetKeyUp(KeyCode key) { return !S().current.test(Index(key)) && S().previous.test(Index(key)); }
bool Input::anyKey() { return S().current.any(); }
bool Input::anyKeyDown() { return (S().current & ~S().previous).any(); }

float Input::GetAxis(std::string_view /*name*/) { return 0.0f; }
float Input::GetAxisRaw(std::string_view /*name*/) { return 0.0f; }

void Input::SetSource(InputSource* source) { S().source = source; }
InputSource* Input::source() { return S().source; }

void Input::Poll() {
    State& s = S();
    s.previous = s.current;
    s.current = s.source ? s.source->Poll() : KeySet{};
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
