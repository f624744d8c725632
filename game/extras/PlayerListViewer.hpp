// The online player list: a text under a scroll view that is emptied every two seconds.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

/// Nothing fills the list: the network layer that would is not part of the game.
class PlayerListViewer : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollRect> scrollRect;
    /// The first text under the scroll view's content, inactive ones included.
    engine::Ref<engine::Text> playerTexts;
    engine::RoutineHandle UpdatePlayerRoutine;

    void Awake() override;
    void OnEnable() override;
    void UpdatePlayerNames();

private:
    engine::Routine EmptyEveryTwoSeconds();
};
