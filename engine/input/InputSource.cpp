#include "engine/input/InputSource.hpp"

namespace engine {
namespace {
std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
}  // namespace

void ScriptedInputSource::Press(KeyCode key) { held_.set(Index(key)); }

void ScriptedInputSource::Release(KeyCode key) {
    held_.reset(Index(key));
    tapped_.reset(Index(key));
}

void ScriptedInputSource::Tap(KeyCode key) { tapped_.set(Index(key)); }

void ScriptedInputSource::ReleaseAll() {
    held_.reset();
    tapped_.reset();
}

KeySet ScriptedInputSource::Poll() {
    KeySet state = held_ | tapped_;
    tapped_.reset();
    return state;
}

}  // namespace engine
