#include "game/route/CompleteMenuContainer.hpp"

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
    if (engine::RectTransform* rect = panel.get()) {
        rect->SetSizeDelta({rect->sizeDelta().x, on ? 285.0f : 243.0f});
    }
    if (engine::Button* button = floatUnitButton.get()) {
        button->gameObject().SetActive(on);
    }
}

CompleteMenuContainer::Figures CompleteMenuContainer::Compute(bool neverSaved, float savedTravel, float savedAverage,
                                                              float savedTop, float sinceLoad, float average,
                                                              float top) {
    Figures figures;
    const float travel = neverSaved ? sinceLoad : savedTravel + sinceLoad;
    const double rounded = std::nearbyint(static_cast<double>(travel));  // halves to the even neighbour
    figures.minutes = static_cast<int>(std::floor(rounded / 60.0));
    figures.seconds = static_cast<int>(std::fmod(rounded, 60.0));
    figures.average = neverSaved ? average : (savedAverage + average) * 0.5f;
    figures.top = std::max(top, savedTop);
    return figures;
}

void CompleteMenuContainer::OnEnable() {
    if (engine::Button* button = continueButton.get()) {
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
    const auto& state = gc->gameMode->LastState();
    const BusSpeedAnalyzer* analyzer = analyzer_.get();
    const Figures figures = Compute(state.worldPosition.sqrMagnitude() < 1e-10f, state.travelDur, state.avgSpeed,
                                    state.maxSpeed, engine::Time::timeSinceLevelLoad(),
                                    analyzer != nullptr ? analyzer->AverageSpeed() : 0.0f,
                                    analyzer != nullptr ? analyzer->MaxSpeed() : 0.0f);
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
        button->onClick.RemoveAllListeners();
    }
    if (GameController* gc = GameController::Instance()) {
        gc->SetGameState(GameState::ON_GOING);
    }
}
