// The garage's custom-horn tab: listen to each slot, pick a sound file per slot, apply, cancel or reset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/garage/GarageSubMenu.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Text;
}  // namespace engine
class GarageMenu;

/// One slot row of the horn tab.
struct CustomHornMenu {
    engine::Ref<engine::Button> hornButton;
    engine::Ref<engine::Button> pickButton;
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::Text> pathText;
    std::shared_ptr<engine::AudioClip> clip;
    /// The picked file, whose extension the stored copy keeps.
    std::string pickedPath;
    bool unsaved = false;
    std::vector<std::uint8_t> bytes;

    /// Back to the slot's clip with the "garage_horn_btnchoose" label and nothing pending.
    void Reset(std::shared_ptr<engine::AudioClip> defaultClip);
};

/// An applied horn is copied byte for byte to "<storage>/horn/<bus id>/Horn-00<slot><extension>",
/// a name the game builds; the extension comes from an allow-list of sound formats. A picked file
/// that is no decodable sound of a sane size is refused with a popup and leaves the row unchanged.
class HornSubMenu : public GarageSubMenu {
public:
    std::vector<CustomHornMenu> customHornMenu;
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::Button> applyButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Button> teloletMakerButton;
    engine::Ref<GarageMenu> garageMenu;
    int _indexPickButtonClicked = -1;

    void Awake() override;
    void OnDestroy() override { ++applyGeneration_; }

    void LoadPlayerHornDetailIntoMenu(const std::string& selectedBusID);
    void ShowNativeApp() override {}
    void OnFilePicked(const std::string& filePath) override;
    void CheckSound(int index);
    void ConfirmApplyHorn();
    void ApplyCustomHorn();
    void WatchRewardedAd();
    void OnVideoRewarded() { OnApplyHornSuccess(); }
    void OnApplyHornSuccess();
    /// Writes the slot's copy and record; false (after a log line) when the copy could not be
    /// written, and then the slot's old copy and record stay as they were.
    bool SaveHorn(CustomHornMenu hornData, int index);
    void ConfirmResetHorn(int index);
    void ResetHorn(int index);
    void CancelCustomHorn();
    void ShowApplyButton(bool show);
    void CancelAllUnsavedChanges();
    bool AnyUnsavedChanges() const;
    void StopAudio();
    void ShowTab() override;
    void HideTab() override;
    void HideTab(int targetTab) override;

private:
    void SetChooseButtons(bool enable);
    int SlotCount() const;
    std::string SelectedBus() const;
    void SetLabel(CustomHornMenu& row, const std::string& text);

    /// Counts applies and cancels, so that a late advertisement reward saves nothing.
    int applyGeneration_ = 0;
};
