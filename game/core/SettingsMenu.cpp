/*
 * Shows the player's settings in the page's widgets and carries each change straight back into the
 * shared GameSettings object. Activating the page pauses the game, attaches the listeners and then
 * fills the widgets, in that order, so a value that a slider clamps on filling is written back
 * too. Deactivating it detaches the listeners, saves the settings and puts the game into the state
 * that fits the scene. Each listener leaves behind a remover function, and running and clearing
 * that list on closing keeps repeated openings from stacking listeners.
 */
#include "game/core/SettingsMenu.hpp"

#include <cstddef>

#include "engine/core/Log.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/route/GameState.hpp"

namespace {
Player* CurrentPlayer() {
    GameController* controller = GameController::Instance();
    return controller != nullptr ? controller->player : nullptr;
}
}  // namespace

void SettingsMenu::Awake() {
    if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera")) {
        vehicleCameraController = camera->GetComponent<ZORVEKVehicleCameraController>();
    }
}

void SettingsMenu::OnEnable() {
    GameController* controller = GameController::Instance();
    if (controller != nullptr) {
        controller->SetGameState(GameState::ON_PAUSED);
    }
    AttachListeners();
    if (controller != nullptr && controller->database != nullptr) {
        steers = controller->database->steers;
    }
    GetPlayerSettings();
}

// The member pointer lets one function serve any bool setting. The listener looks up
// _playerSetting when it fires, so it follows the object GetPlayerSettings last assigned and does
// nothing before that.
void SettingsMenu::BindToggle(const engine::Ref<engine::Toggle>& toggle, bool GameSettings::*field) {
    if (!toggle) {
        return;
    }
    engine::Ref<SettingsMenu> self(this);
    const auto id = toggle->onValueChanged.AddListener([self, field](bool on) {
        if (self && self->_playerSetting) {
            (*self->_playerSetting).*field = on;
        }
    });
    listenerRemovers_.push_back([toggle, id] {
        if (toggle) toggle->onValueChanged.RemoveListener(id);
    });
}

void SettingsMenu::AttachListeners() {
    engine::Ref<SettingsMenu> self(this);
    if (CloseButton) {
        const auto id = CloseButton->onClick.AddListener([self] {
            if (self) self->OnCloseButtonClick();
        });
        listenerRemovers_.push_back([button = CloseButton, id] {
            if (button) button->onClick.RemoveListener(id);
        });
    }
    if (sensitivitySlider) {
        const auto id = sensitivitySlider->onValueChanged.AddListener([self](float value) {
            if (self) self->OnSensitivityChange(value);
        });
        listenerRemovers_.push_back([slider = sensitivitySlider, id] {
            if (slider) slider->onValueChanged.RemoveListener(id);
        });
    }
    BindToggle(steerLeftToggle, &GameSettings::steerLeft);
    BindToggle(scheduleMorningToggle, &GameSettings::morningSchedule);
    BindToggle(timeCycleToggle, &GameSettings::timeCycle);
    BindToggle(rainToggle, &GameSettings::rain);
    BindToggle(leftRearviewToggle, &GameSettings::leftRearView);
    BindToggle(rightRearviewToggle, &GameSettings::rightRearView);
    if (driverPosition) {
        // Only the preference changes here; the driver-seat view turns to it when the settings are
        // applied to the drive (on closing the page).
        const auto id = driverPosition->onValueChanged.AddListener([self](float value) {
            // The bus id is empty until GetPlayerSettings has run once; the test keeps an early
            // slider event from looking up a preference without an id.
            if (self && self->_playerSetting && !self->_busPrefId.empty()) {
                self->_playerSetting->busPreferences.Get(self->_busPrefId).driverHPosAdj = value;
            }
        });
        listenerRemovers_.push_back([slider = driverPosition, id] {
            if (slider) slider->onValueChanged.RemoveListener(id);
        });
    }
    for (std::size_t index = 0; index < trafficDensityToggle.size(); ++index) {
        const engine::Ref<engine::Toggle>& toggle = trafficDensityToggle[index];
        if (!toggle) {
            continue;
        }
        const auto id = toggle->onValueChanged.AddListener([self, index](bool on) {
            // Only the toggle being switched on writes. Going from density 0 to 2, toggle 0
            // reports off and is ignored and toggle 2 stores 2, whichever of the two reports
            // first.
            if (on && self && self->_playerSetting) {
                self->_playerSetting->trafficDensity = static_cast<int>(index);
            }
        });
        listenerRemovers_.push_back([toggle, id] {
            if (toggle) toggle->onValueChanged.RemoveListener(id);
        });
    }
}

void SettingsMenu::RemoveListeners() {
    for (const auto& remove : listenerRemovers_) {
        remove();
    }
    listenerRemovers_.clear();
}

void SettingsMenu::SetToggle(const engine::Ref<engine::Toggle>& toggle, bool on) {
    if (toggle) {
        toggle->SetIsOn(on);
    }
}

// A group that is not set is passed over; a child that is missing or has no Toggle is logged,
// since the stored level then cannot be shown. Level 2 looks for a child named "Toggle2".
void SettingsMenu::TurnOnChild(const engine::Ref<engine::GameObject>& group, const std::string& childName) {
    if (!group) {
        return;
    }
    engine::Transform* child = group->transform().Find(childName);
    engine::Toggle* toggle = child != nullptr ? child->gameObject().GetComponent<engine::Toggle>() : nullptr;
    if (toggle == nullptr) {
        engine::Log::Error("No toggle " + childName + " under " + group->name());
        return;
    }
    toggle->SetIsOn(true);
}

void SettingsMenu::GetPlayerSettings() {
    Player* player = CurrentPlayer();
    if (player == nullptr) {
        return;
    }
    // Shares the player's object rather than copying it, so edits count at once and ApplyOnClose
    // only has to save.
    _playerSetting = player->settings;
    _selectedSteer = Database::GetSteer(_playerSetting->steerID);
    if (steerTypeToggleGroup) {
        const int index = static_cast<int>(_selectedSteer.mode);
        engine::Transform& group = steerTypeToggleGroup->transform();
        // The mode serves as the child index, so a group with fewer toggles than modes selects
        // nothing instead of reading past its children.
        if (index >= 0 && index < group.childCount()) {
            if (auto* toggle = group.GetChild(index)->gameObject().GetComponent<engine::Toggle>()) {
                toggle->SetIsOn(true);
            }
        }
    }
    if (sensitivitySlider) {
        sensitivitySlider->SetValue(static_cast<float>(_playerSetting->steerSensitivity));
        // Reads the slider back so the stored number matches what is shown: with a slider maximum
        // of 10, a stored 15 becomes 10. The cast drops any fraction.
        _playerSetting->steerSensitivity = static_cast<int>(sensitivitySlider->value());
    }
    // Read every value first: each toggle's listener writes back into the settings.
    const GameSettings shown = *_playerSetting;
    SetToggle(steerLeftToggle, shown.steerLeft);
    SetToggle(steerRightToggle, !shown.steerLeft);
    SetToggle(scheduleMorningToggle, shown.morningSchedule);
    SetToggle(scheduleNightToggle, !shown.morningSchedule);
    SetToggle(timeCycleToggle, shown.timeCycle);
    SetToggle(rainToggle, shown.rain);
    TurnOnChild(graphicToggleGroup, "Toggle" + std::to_string(shown.graphic));
    TurnOnChild(lightToggleGroup, "Toggle" + std::to_string(shown.shadersQuality));
    TurnOnChild(shadowsToggleGroup, "Toggle" + std::to_string(shown.shadowsQuality));
    // Set before the slider moves, because the slider's listener writes to the preference this id
    // names; an old id would receive the new bus's value.
    _busPrefId = player->selectedBusID;
    if (driverPosition) {
        driverPosition->SetValue(_playerSetting->busPreferences.Get(_busPrefId).driverHPosAdj);
    }
    // A stored density without a toggle switches none on: with three toggles, 0 to 2 are shown
    // while -1 and 3 are skipped. The sign is tested before the cast, which would turn -1 into a
    // huge index.
    if (shown.trafficDensity >= 0 && static_cast<std::size_t>(shown.trafficDensity) < trafficDensityToggle.size()) {
        SetToggle(trafficDensityToggle[static_cast<std::size_t>(shown.trafficDensity)], true);
    }
    SetToggle(leftRearviewToggle, shown.leftRearView);
    SetToggle(rightRearviewToggle, shown.rightRearView);
}

void SettingsMenu::OnSensitivityChange(float value) {
    if (_playerSetting) {
        _playerSetting->steerSensitivity = static_cast<int>(value);
    }
}

// The event goes out even when no settings are held; light and shadow changes, by contrast, are
// only stored.
void SettingsMenu::OnQualityChange(int value) {
    if (_playerSetting) {
        _playerSetting->graphic = value;
    }
    EventManager::TriggerEvent(GameplayEvent::GraphicQualityChanged(value));
}

void SettingsMenu::OnLightQualityChange(int value) {
    if (_playerSetting) {
        _playerSetting->shadersQuality = value;
    }
}

void SettingsMenu::OnShadowsQualityChange(int value) {
    if (_playerSetting) {
        _playerSetting->shadowsQuality = value;
    }
}

// Stores the id only; _selectedSteer keeps the earlier record until GetPlayerSettings looks it up
// again.
void SettingsMenu::OnSteerTypeChange(const std::string& id) {
    if (_playerSetting) {
        _playerSetting->steerID = id;
    }
}

void SettingsMenu::UpdateShadersShadowsQuality() {}

void SettingsMenu::Show() {
    if (Holder) {
        Holder->SetupNavigator(MenusHolder::NavigatorType::Back, nullptr);
    }
    gameObject().SetActive(true);
}

// Deactivation leads to OnDisable, so hiding the page also saves the settings.
void SettingsMenu::Hide() { gameObject().SetActive(false); }

void SettingsMenu::OnCloseButtonClick() {
    if (Holder) {
        Holder->Goback();
    }
}

void SettingsMenu::OnDisable() {
    RemoveListeners();
    ApplyOnClose();
}

void SettingsMenu::ApplyOnClose() {
    Player* player = CurrentPlayer();
    if (_playerSetting && player != nullptr) {
        player->settings = _playerSetting;
        _playerSetting->Save();
    }
    GameController* controller = GameController::Instance();
    if (controller == nullptr) {
        return;
    }
    // A living TitleScreenController marks the menu scene. The casts give both branches the one
    // pointer type the conditional operator needs.
    controller->SetGameState(TitleScreenController::Instance() != nullptr
                                 ? static_cast<GameState*>(GameState::NOT_STARTED)
                                 : static_cast<GameState*>(GameState::ON_GOING));
    // During a drive the UI controller applies the settings and this method leaves the quality
    // level alone; otherwise only the graphics level is applied here.
    if (controller->GetGameState() == GameState::ON_GOING) {
        if (controller->uiController) {
            controller->uiController->ApplyPlayerSettings();
        }
        return;
    }
    if (_playerSetting) {
        engine::QualitySettings::SetQualityLevel(_playerSetting->graphic);
    }
}
