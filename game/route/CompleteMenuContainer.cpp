/*
 * Fills the panel with the drive's figures when it is enabled and keeps the game paused until it
 * is disabled. OnEnable joins the bus's speed samples with the figures the game mode carries from
 * earlier drives, passes them through Compute and writes the texts. The continue button only
 * deactivates the panel's object, so the game resumes through OnDisable, which also drops the
 * button's listener.
 */
#include "game/route/CompleteMenuContainer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/bus/BusSpeedAnalyzer.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MultilanguageText.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {
std::string SpeedLine(float kmh) {
    // The field is five characters wide with one decimal: 62.34 becomes ":  62.3 km/h".
    char text[48];
    std::snprintf(text, sizeof text, ": %5.1f km/h", kmh);
    return text;
}
}  // namespace

void CompleteMenuContainer::Awake() {
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->playerBus) {
        analyzer_ = engine::Ref<BusSpeedAnalyzer>(gc->playerBus->GetComponent<BusSpeedAnalyzer>());
    }
    ShowFloatUnit(false);
}

void CompleteMenuContainer::ShowFloatUnit(bool on) {
    // The height makes room for the button, 285 with it and 243 without; the width stays as laid
    // out.
    if (engine::RectTransform* rect = panel.get()) {
        rect->SetSizeDelta({rect->sizeDelta().x, on ? 285.0f : 243.0f});
    }
    if (engine::Button* button = floatUnitButton.get()) {
        button->gameObject().SetActive(on);
    }
}

CompleteMenuContainer::Figures CompleteMenuContainer::Compute(float travel, float average, float top) {
    Figures figures;
    // Rounding comes before the split, so the seconds cannot read 60: 119.6 becomes 120, shown as
    // 2 minutes 0 seconds.
    const double rounded = std::nearbyint(static_cast<double>(travel));  // halves to the even neighbour
    figures.minutes = static_cast<int>(std::floor(rounded / 60.0));
    figures.seconds = static_cast<int>(std::fmod(rounded, 60.0));
    figures.average = average;
    figures.top = top;
    return figures;
}

void CompleteMenuContainer::OnEnable() {
    if (engine::Button* button = continueButton.get()) {
        // The listener holds a checked reference to the object, so a click that outlives the panel
        // does nothing.
        button->onClick.AddListener([self = engine::Ref<engine::GameObject>(&gameObject())] {
            if (self) {
                self->SetActive(false);
            }
        });
    }
    GameController* gc = GameController::Instance();
    if (gc == nullptr || gc->gameMode == nullptr) {
        return;
    }
    if (infoText && gc->sceneController && gc->sceneController->CurrentScene()) {
        infoText->SetLanguageParam({gc->sceneController->CurrentScene()->StationName()});
    }
    // The interface may wake before the bus is spawned: the sampler is then taken now.
    if (!analyzer_ && gc->playerBus) {
        analyzer_ = engine::Ref<BusSpeedAnalyzer>(gc->playerBus->GetComponent<BusSpeedAnalyzer>());
    }
    const BusSpeedAnalyzer* analyzer = analyzer_.get();
    const float average = analyzer != nullptr ? analyzer->AverageSpeed() : 0.0f;
    const float top = analyzer != nullptr ? analyzer->MaxSpeed() : 0.0f;
    const GameMode& mode = *gc->gameMode;
    // The top speed is the higher of this drive's and the saved one: 80 now against a saved 95
    // shows 95.
    const Figures figures =
        Compute(mode.TravelTime(), mode.AverageSpeed(average), std::max(top, mode.LastState().maxSpeed));
    if (travelDurText) {
        travelDurText->SetLanguageParam({std::to_string(figures.minutes), std::to_string(figures.seconds)});
    }
    if (avgSpeedText) {
        avgSpeedText->SetText(SpeedLine(figures.average));
    }
    if (maxSpeedText) {
        maxSpeedText->SetText(SpeedLine(figures.top));
    }
    gc->SetGameState(GameState::ON_PAUSED);
}

void CompleteMenuContainer::OnDisable() {
    if (engine::Button* button = continueButton.get()) {
        // Pairs with the listener OnEnable adds; without it each showing would add one more.
        button->onClick.RemoveAllListeners();
    }
    if (GameController* gc = GameController::Instance()) {
        gc->SetGameState(GameState::ON_GOING);
    }
}
