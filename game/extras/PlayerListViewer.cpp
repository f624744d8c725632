/*
 * Runs one repeating routine that empties the list text for as long as the component is active.
 */
#include "game/extras/PlayerListViewer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"

void PlayerListViewer::Awake() {
    scrollRect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
    if (scrollRect && scrollRect->content) {
        playerTexts = engine::Ref<engine::Text>(scrollRect->content->GetComponentInChildren<engine::Text>(true));
    }
}

void PlayerListViewer::OnEnable() { UpdatePlayerNames(); }

void PlayerListViewer::UpdatePlayerNames() {
    // Without this, enabling the component again or calling this method twice could leave two
    // loops running.
    StopRoutine(UpdatePlayerRoutine);
    UpdatePlayerRoutine = StartRoutine(EmptyEveryTwoSeconds());
}

engine::Routine PlayerListViewer::EmptyEveryTwoSeconds() {
    // The first pass empties the text at once; the wait comes after it.
    while (isActiveAndEnabled()) {
        if (playerTexts) playerTexts->SetText("");
        co_await engine::WaitForSeconds(2.0f);
    }
}
