// The menu scene's references to its overlay components.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/LoadingListener.hpp"

/// Companion of the menu holder that keeps the scene's overlay components.
class Menus : public engine::Behaviour {
public:
    engine::Ref<LoadingListener> loadingListener;
};
