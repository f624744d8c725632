// The loading overlays of a scene; so far only the streaming overlay that the title flow shows.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

/// Turns loading requests into overlays. Only the overlay shown while the gameplay scene loads
/// in the background exists so far; the listener itself never touches it.
class LoadingListener : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> StreamerLoading;
};
