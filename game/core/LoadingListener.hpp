// The loading overlays of a scene: the small overlays shown while a purchase or check is under way
// and the full-screen loading bar that owns the loading game state.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/LoadingMode.hpp"
#include "game/core/UIEvent.hpp"

/// Turns UIEvent::ShowLoading into the small overlays and UIEvent::FullScreenLoading into the
/// full-screen bar. The bar enters the loading state when shown; a displayed value of 100 or more
/// steps the game state back, hides the panel and raises UIEvent::FullScreenLoadingFinished. Each
/// request replaces the run in progress and continues from its own minimum. The progress steps
/// run on real time as sequences of this component's object, which must stay active.
class LoadingListener : public engine::Behaviour {
public:
    /// Range of the random step added to the progress at each step, in percent.
    float ProgressBarSpeedMin = 5.0f;
    float ProgressBarSpeedMax = 10.0f;
    /// Seconds of real time between steps.
    float ProgressBarWaitTime = 0.1f;
    /// The full-screen panel; the route scene controller may replace it at run time.
    engine::Ref<engine::GameObject> FullScreenLoading;
    engine::Ref<engine::Text> FullScreenMessage;
    /// Its horizontal scale is progress / 100.
    engine::Ref<engine::Image> FullScreenBar;
    engine::Ref<engine::GameObject> PlainLoading;
    engine::Ref<engine::GameObject> PlainTransparentLoading;
    engine::Ref<engine::GameObject> TextLoading;
    /// Shown by the title flow while the gameplay scene loads; the listener never touches it.
    engine::Ref<engine::GameObject> StreamerLoading;
    /// Only ever hidden by the listener.
    engine::Ref<engine::GameObject> AdLoading;
    engine::Ref<engine::Button> AdLoadingCloseBtn;

    void ShowLoading(const UIEvent::ShowLoading& e);
    void ShowFullScreenLoading(const UIEvent::FullScreenLoading& e);
    /// Mirrors the panel's state in GameController::showFullScreenLoading when a controller exists.
    void SetShowFullScreenBoolean(bool show);

    /// What the bar shows: the last displayed progress in percent (none before the first step of
    /// a run shown since the listener was loaded) and the message line.
    std::optional<float> DisplayedProgress() const { return displayedProgress_; }
    std::string FullScreenText() const;
    bool IsFullScreenShown() const { return FullScreenLoading && FullScreenLoading->activeSelf(); }
    /// The small overlay shown now, or none.
    std::optional<LoadingMode> ShownLoading() const;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ProgressRun(float value, float limit);
    void FinishFullScreenLoading();
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

    std::optional<float> displayedProgress_;
};
