// Fixture of the menu-scene page tests: a menus holder with a main menu, the header bar, the side-jobs
// page, a player and the advertising facade with a ready interstitial network.
#pragma once

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/render/Animator.hpp"
#include "engine/packages/ServiceScript.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/HeaderMenu.hpp"
#include "game/core/InterstitialAdManager.hpp"
#include "game/core/Player.hpp"
#include "game/core/SideJobsDialog.hpp"
#include "game/core/UIEvent.hpp"
#include "tests/game/core/MenuFixture.hpp"

namespace busgame::test {

/// A local date and time as the device clock gives it.
inline engine::Application::Clock::time_point LocalDate(int year, int month, int day, int hour = 12) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_isdst = -1;
    return engine::Application::Clock::from_time_t(std::mktime(&date));
}

class MenuPageFixture : public MenuFixture {
protected:
    MenuPageFixture() {
        engine::ServiceScript::ResetAll();
        SetDate(2026, 3, 5);
        player = controllerObject->AddComponent<Player>();
        controller->player = player;
        player->cash = 1000;
        EventManager::AddListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this), [this](const UIEvent::ShowPopup& e) {
            popups.push_back(e.parameter);
        });
    }
    ~MenuPageFixture() override {
        EventManager::RemoveListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this));
        engine::Application::SetClock({});
        engine::ServiceScript::ResetAll();
    }

    void SetDate(int year, int month, int day) {
        const auto now = LocalDate(year, month, day);
        engine::Application::SetClock([now] { return now; });
    }

    static engine::Text* MakeText(const std::string& name, engine::GameObject& parent) {
        return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Text>();
    }
    static engine::Button* MakeButton(const std::string& name, engine::GameObject& parent) {
        return engine::GameObject::Create(name, &parent.transform())->AddComponent<engine::Button>();
    }

    /// The header bar under the holder, inactive until WakeHeader.
    HeaderMenu* AddHeader() {
        engine::GameObject* object = engine::GameObject::Create("HeaderMenu", &holderObject->transform());
        object->SetActive(false);
        header = object->AddComponent<HeaderMenu>();
        header->menusHolder = holder;
        header->playerName = MakeText("Name", *object);
        header->playerMoney = MakeText("Money", *object);
        engine::Button* sideJob = MakeButton("SideJob", *object);
        sideJobAnimator = sideJob->gameObject().AddComponent<engine::Animator>();
        header->sideJobButton = sideJob;
        engine::GameObject* badge = engine::GameObject::Create("Notif", &sideJob->gameObject().transform());
        badge->SetActive(false);
        header->Notif = badge;
        header->AvailableSideJobsText = MakeText("Count", *badge);
        header->addMoneyButton = MakeButton("AddMoney", *object);
        return header;
    }

    /// The side-jobs page, listed with the holder; its buttons lie outside the offer panel.
    SideJobsDialog* AddSideJobs() {
        engine::GameObject* object = engine::GameObject::Create("SideJobMenu", &holderObject->transform());
        object->SetActive(false);
        sideJobs = object->AddComponent<SideJobsDialog>();
        sideJobs->MenuId = "SideJobMenu";
        sideJobs->Header = header;
        sideJobs->DialogObject = engine::GameObject::Create("Offer", &object->transform());
        sideJobs->UpahValueText = MakeText("Reward", *object);
        sideJobs->CeperanTersediaText = MakeText("Left", *object);
        sideJobs->CeperanTungguNoticeText = MakeText("Notice", *object);
        sideJobs->CeperanTersedia = MakeButton("Do", *object);
        sideJobs->CeperanHabis = MakeButton("None", *object);
        sideJobs->CeperanTunggu = MakeButton("Wait", *object);
        sideJobs->CloseButton = MakeButton("Close", *object);
        auto model = std::make_shared<MenuModel>();
        model->Id = sideJobs->MenuId;
        model->Controller = sideJobs;
        holder->Menus.push_back(model);
        return sideJobs;
    }

    /// The advertising facade with the interstitial network loaded (an interstitial is ready).
    void AddAdvertising() {
        engine::GameObject* services = engine::GameObject::Create("Services");
        ads = services->AddComponent<AdManager>();
        ads->LoadingAds = engine::GameObject::Create("LoadingAds", &services->transform());
        ads->LoadingAds->SetActive(false);
        services->AddComponent<InterstitialAdManager>()->appKey = "0123abcde";
        Step(2);  // both start and become the instances
        InterstitialAdManager::instance->InitInterstitialNetwork();
        Step(2);
    }

    /// The header and the side-jobs page with a main menu under them, the holder awake and the
    /// main menu open.
    void BuildMenus() {
        AddPage("MainMenu");
        AddHeader();
        AddSideJobs();
        WakeHolder();
        holder->Goto("MainMenu");
        header->gameObject().SetActive(true);
        Step();
    }

    static bool Active(const engine::Ref<engine::Button>& button) { return button->gameObject().activeSelf(); }

    Player* player = nullptr;
    HeaderMenu* header = nullptr;
    engine::Animator* sideJobAnimator = nullptr;
    SideJobsDialog* sideJobs = nullptr;
    AdManager* ads = nullptr;
    std::vector<std::shared_ptr<PopupParam>> popups;
};

}  // namespace busgame::test
