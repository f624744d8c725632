/*
 * Gives the garage tabs a shared way to pick a file. A popup offers the source;
 * PickWithZORVEKFileManager opens the in-app browser, and WaitForFileBrowser waits for it to
 * close, restores the screen and passes the result to OnFilePicked. The two halves mirror each
 * other: the back stack entry, the header, the special folders and the bus preview are changed by
 * the first and put back by the second, so a change to one needs its match in the other.
 */
#include "game/garage/GarageSubMenu.hpp"

#include <cassert>
#include <stdexcept>

#include "game/core/EventManager.hpp"
#include "game/core/MenuNames.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/UIEvent.hpp"

void GarageSubMenu::Show() { throw std::logic_error("a garage tab is shown by its tab bar"); }

void GarageSubMenu::Hide() { throw std::logic_error("a garage tab is hidden by its tab bar"); }

void GarageSubMenu::SetTabVisible(bool visible) {
    gameObject().SetActive(visible);
    if (tabIndicator) tabIndicator->SetActive(visible);
}

MenusHolder* GarageSubMenu::PageHolder() const {
    if (Holder) return Holder.get();
    TitleScreenController* title = TitleScreenController::Instance();
    return title && title->menuHolder ? title->menuHolder.get() : nullptr;
}

void GarageSubMenu::SendPickerPopup(const char* message, bool withGallery) {
    auto param = std::make_shared<PopupParam>();
    param->mode = PopupMode::Notification;
    param->title = "popuptitle_alternatebrowse";
    param->message = message;
    param->showCloseButton = true;
    engine::Ref<GarageSubMenu> self(this);
    if (withGallery) {
        // Without this action the popup offers the in-app browser alone, as
        // ShowFilePickerOptions_Mod asks for.
        param->actions.emplace_back("popup_devicegallery", [self] { if (self) self->PickWithNativeApp(); });
    }
    param->actions.emplace_back("popup_zorvekfilemanager", [self] { if (self) self->PickWithZORVEKFileManager(); });
    EventManager::TriggerEvent(UIEvent::ShowPopup(param));
}

void GarageSubMenu::ShowFilePickerOptions() { SendPickerPopup("warning_alternatebrowse", true); }

void GarageSubMenu::ShowFilePickerOptions_Mod() { SendPickerPopup("mod_warning_alternatebrowse", false); }

void GarageSubMenu::PickWithZORVEKFileManager() {
    if (MenusHolder* holder = PageHolder()) {
        // Back only has to hide the browser: the waiting routine sees it closed and does the
        // cleanup, so Back and a finished pick end the same way.
        holder->AddLastMenu(MenuNames::FileBrowser, [] { engine::FileBrowser::Hide(); });
    }
    EventManager::TriggerEvent(UIEvent::ShowDisplayHeader(false, false));
    engine::FileBrowser::SetFilters(fileBrowserFilters);
    engine::FileBrowser::RebuildFilters();
    for (auto& folder : specialFolders) {
        if (folder) folder->SetActive(true);
    }
    engine::FileBrowser::Show("/storage", engine::FileBrowserDisplayMode::FilesAndFolders,
                              engine::FileBrowserFetchMode::SingleFile, "");
    if (TitleScreenController* title = TitleScreenController::Instance(); title && title->LoadBus) {
        title->LoadBus->gameObject().SetActive(false);
    }
    StartRoutine(WaitForFileBrowser());
}

engine::Routine GarageSubMenu::WaitForFileBrowser() {
    // The browser is polled once a frame, so the wait does not block the game loop.
    while (engine::FileBrowser::isOpen()) {
        co_await engine::NextFrame();
    }
    for (auto& folder : specialFolders) {
        if (folder) folder->SetActive(false);
    }
    for (auto& app : appBasedFolder) {
        if (app.folder) app.folder->SetActive(false);
    }
    if (TitleScreenController* title = TitleScreenController::Instance(); title && title->LoadBus) {
        title->LoadBus->gameObject().SetActive(true);
    }
    EventManager::TriggerEvent(UIEvent::ShowDisplayHeader(true, false));
    if (MenusHolder* holder = PageHolder()) holder->RemoveFromLastMenu(MenuNames::FileBrowser);
    // Runs however the browser was closed, so an override has to check the path, as HornSubMenu
    // does for an empty one. The screen is already restored by then.
    OnFilePicked(engine::FileBrowser::resultPath());
}
