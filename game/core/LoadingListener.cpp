/*
 * Shows and hides loading overlays in answer to two events, subscribed in Awake and dropped in
 * OnDestroy. A small-overlay request only switches panels, while a full-screen request also
 * restarts a timed run that moves the bar from the event's minimum towards its maximum. Showing
 * the panel enters ON_LOADING and sets the controller's flag; a step at 100 or more leaves that
 * state through Back, clears the flag, hides the panel and then raises the finished event. Panels
 * and controller may be absent, and their steps are then skipped.
 */
#include "game/core/LoadingListener.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameState.hpp"

namespace {
constexpr float kFullProgress = 100.0f;
}  // namespace

void LoadingListener::Awake() {
    EventManager::AddListener<UIEvent::ShowLoading>(this, &LoadingListener::ShowLoading);
    EventManager::AddListener<UIEvent::FullScreenLoading>(this, &LoadingListener::ShowFullScreenLoading);
}

void LoadingListener::OnDestroy() {
    // Keep these event and handler pairs in step with the ones in Awake.
    EventManager::RemoveListener<UIEvent::ShowLoading>(this, &LoadingListener::ShowLoading);
    EventManager::RemoveListener<UIEvent::FullScreenLoading>(this, &LoadingListener::ShowFullScreenLoading);
}

void LoadingListener::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void LoadingListener::ShowLoading(const UIEvent::ShowLoading& e) {
    if (!e.show) {
        SetActive(PlainLoading, false);
        SetActive(PlainTransparentLoading, false);
        SetActive(TextLoading, false);
        SetActive(AdLoading, false);
        // Hiding drops the button's listeners, so a handler wanted for the next showing has to be
        // added again.
        if (AdLoadingCloseBtn) {
            AdLoadingCloseBtn->onClick.RemoveAllListeners();
        }
        return;
    }
    switch (e.mode) {
        case LoadingMode::Plain:
        case LoadingMode::PlainTransparent:
            // Each mode writes all the panels, so going from Text to Plain leaves no second small
            // overlay behind.
            SetActive(PlainLoading, e.mode == LoadingMode::Plain);
            SetActive(PlainTransparentLoading, e.mode == LoadingMode::PlainTransparent);
            SetActive(TextLoading, false);
            SetActive(AdLoading, false);
            return;
        case LoadingMode::Text:
            SetActive(PlainLoading, false);
            SetActive(PlainTransparentLoading, false);
            SetActive(TextLoading, true);
            SetActive(AdLoading, false);
            // An empty message leaves the line's earlier text in place.
            if (TextLoading && !e.message.empty()) {
                if (auto* line = TextLoading->GetComponentInChildren<engine::Text>(true)) {
                    line->SetText(e.message);
                }
            }
            return;
    }
    // Any other mode value changes nothing.
}

void LoadingListener::ShowFullScreenLoading(const UIEvent::FullScreenLoading& e) {
    if (e.Show) {
        if (GameController* controller = GameController::Instance()) {
            controller->SetGameState(GameState::ON_LOADING);
        }
        SetActive(FullScreenLoading, true);
        SetShowFullScreenBoolean(true);
    } else {
        StopAllRoutines();
        SetShowFullScreenBoolean(false);
        SetActive(FullScreenLoading, false);
    }
    if (FullScreenMessage) {
        FullScreenMessage->SetText(e.Message);
    }
    // A run still going would write the same bar and displayedProgress_ as the new one, so it is
    // stopped first.
    StopAllRoutines();
    StartRoutine(ProgressRun(e.ProgressMin, e.ProgressMax));
}

void LoadingListener::SetShowFullScreenBoolean(bool show) {
    if (GameController* controller = GameController::Instance()) {
        controller->showFullScreenLoading = show;
    }
}

engine::Routine LoadingListener::ProgressRun(float value, float limit) {
    // One loop pass is one step; the step's value decides both whether another step follows and
    // whether the loading has finished.
    for (;;) {
        // The wait comes before the first write, so the bar keeps its old scale for
        // ProgressBarWaitTime after a request.
        co_await engine::WaitForSecondsRealtime(ProgressBarWaitTime);
        displayedProgress_ = value;
        if (FullScreenBar) {
            engine::Transform& bar = FullScreenBar->transform();
            engine::Vector3 scale = bar.localScale();
            scale.x = value / kFullProgress;
            bar.SetLocalScale(scale);
        }
        // The limit is tested before the step is added, so the bar can pass it. From 90 with limit
        // 95 and a step of 7, 90 is shown, then 97, and the run ends unfinished. With limit 100 a
        // further step of 7 shows 104, a scale of 1.04, and finishes.
        const bool another = value <= limit;
        if (value >= kFullProgress) {
            FinishFullScreenLoading();
            co_return;
        }
        if (!another) {
            co_return;
        }
        value += engine::Random::Range(ProgressBarSpeedMin, ProgressBarSpeedMax);
    }
}

void LoadingListener::FinishFullScreenLoading() {
    StopAllRoutines();
    if (GameController* controller = GameController::Instance()) {
        // Without a current state there is nothing to step back from; the panel is still hidden
        // and the event still raised.
        if (GameState* current = controller->GetGameState()) {
            controller->SetGameState(current->Back());
        }
    }
    SetShowFullScreenBoolean(false);
    SetActive(FullScreenLoading, false);
    // Last: a handler may send the next loading request at once.
    EventManager::TriggerEvent(UIEvent::FullScreenLoadingFinished{});
}

std::string LoadingListener::FullScreenText() const {
    return FullScreenMessage ? FullScreenMessage->text() : std::string();
}

std::optional<LoadingMode> LoadingListener::ShownLoading() const {
    // The order decides the answer if several panels are active: Plain, then PlainTransparent,
    // then Text. AdLoading is not reported.
    if (PlainLoading && PlainLoading->activeSelf()) {
        return LoadingMode::Plain;
    }
    if (PlainTransparentLoading && PlainTransparentLoading->activeSelf()) {
        return LoadingMode::PlainTransparent;
    }
    if (TextLoading && TextLoading->activeSelf()) {
        return LoadingMode::Text;
    }
    return std::nullopt;
}
