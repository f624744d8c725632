// The base of every garage tab, with the choice of file source and the in-app file browser's flow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/packages/FileBrowser.hpp"
#include "game/core/MenuController.hpp"

class Cart;
class GarageTabs;

/// A folder of another application offered by the file browser.
struct AppBasedFolder {
    std::string name;
    engine::Ref<engine::GameObject> folder;
};

/// A tab of the garage. Tabs are switched by the tab bar, never shown or hidden through the menu
/// framework; `Show` and `Hide` are programmer's errors.
class GarageSubMenu : public MenuController {
public:
    std::vector<engine::FileBrowserFilter> fileBrowserFilters;
    std::vector<engine::Ref<engine::GameObject>> specialFolders;
    std::vector<AppBasedFolder> appBasedFolder;
    engine::Ref<GarageTabs> tabHandler;
    engine::Ref<engine::GameObject> tabIndicator;
    engine::Ref<Cart> cart;

    void Show() override;
    void Hide() override;
    virtual void ShowNativeApp() {}
    virtual void OnFilePicked(const std::string& filePath) { (void)filePath; }
    virtual void ShowTab() {}
    virtual void HideTab() {}
    /// The tab bar's request to leave this tab for button `targetTab`.
    virtual void HideTab(int targetTab) { (void)targetTab; }
    /// The popup offering the device gallery or the in-app file browser.
    virtual void ShowFilePickerOptions();
    virtual void ShowFilePickerOptions_Mod();
    virtual void PickWithNativeApp() { ShowNativeApp(); }
    /// Opens the in-app file browser and hands its result to OnFilePicked once it closes.
    virtual void PickWithZORVEKFileManager();

    /// Shows or hides this tab's object and its indicator together.
    void SetTabVisible(bool visible);
    /// The holder of the garage's pages: the tab's own when it has one, else the title screen's.
    MenusHolder* PageHolder() const;

private:
    void SendPickerPopup(const char* message, bool withGallery);
    engine::Routine WaitForFileBrowser();
};
