// The garage's custom-livery tab: pick a PNG or JPEG, try it on the preview, apply it, cancel or reset.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "game/garage/GarageSubMenu.hpp"

namespace engine {
class Button;
class Text;
class Texture2D;
class Toggle;
}  // namespace engine
class GarageMenu;
class LoadBusModel;

/// An applied livery is encoded again from the decoded picture into "<storage>/livery/<bus id>.png"
/// (or ".jpg") and recorded in the settings' custom liveries; the picked file itself is never
/// copied. A picked file that is no PNG or JPEG picture of a sane size is refused with a popup.
class LiverySubMenu : public GarageSubMenu {
public:
    static constexpr const char* SuffixPNG = ".png";
    static constexpr const char* SuffixJPG = ".jpg";
    static constexpr int NormalResSize = 1024;
    static constexpr int HighResSize = 2048;

    engine::Ref<engine::Button> pickButton;
    engine::Ref<engine::Button> resetButton;
    engine::Ref<engine::Button> applyButton;
    engine::Ref<engine::Button> cancelButton;
    engine::Ref<engine::Toggle> resolutionToggle;
    engine::Ref<engine::Text> choosenLiveryPath;
    engine::Ref<engine::Button> templateButton;
    engine::Ref<engine::Button> tutorialButton;
    engine::Ref<GarageMenu> garageMenu;
    bool useHighResolution = false;

    void Awake() override;
    void OnDestroy() override;

    void InitLiveryTab(const std::string& selectedBusID);
    void ShowLiveryPath(const std::string& selectedBusId);
    void ShowApplyButton(bool show);
    void ShowNativeApp() override {}
    void OnFilePicked(const std::string& filePath) override { FittingCustomLivery(filePath); }
    void FittingCustomLivery(const std::string& filePath);
    void ConfirmApplyLivery();
    void ApplyCustomLivery();
    void WatchRewardedAd();
    void OnVideoRewarded();
    void OnApplyLiverySuccess();
    /// Writes the copy and the record; false (after a log line) when the copy could not be written,
    /// and then the old copy and record stay as they were.
    bool SaveSelectedLivery(const std::shared_ptr<engine::Texture2D>& texture);
    void ConfirmResetLivery();
    void ResetLivery();
    void CancelCustomLivery();
    void ShowTab() override;
    void HideTab() override;
    void HideTab(int targetTab) override;

    bool HasUnsavedChanges() const { return _unsavedChanges; }
    const std::shared_ptr<engine::Texture2D>& SelectedLivery() const { return _selectedLivery; }

private:
    void SetChooseButtons(bool enable);
    LoadBusModel* Preview() const;
    std::string SelectedBus() const;

    std::shared_ptr<engine::Texture2D> _selectedLivery;
    std::string _selectedLiveryPath;
    bool _unsavedChanges = false;
    /// Counts picks, so that a late advertisement reward for an earlier pick saves nothing.
    int pickGeneration_ = 0;
};
