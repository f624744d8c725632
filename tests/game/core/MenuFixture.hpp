// Fixture of the menu, popup and loading tests: a fresh engine with a bare game controller and a
// menus holder whose pages record their Show and Hide calls.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/RemoteConfigManager.hpp"
#include "game/route/GameState.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {

/// A page that records "show:<id>" and "hide:<id>" in a shared journal and (de)activates its object.
class TracePage : public MenuController {
public:
    void Show() override {
        journal->push_back("show:" + MenuId);
        gameObject().SetActive(true);
    }
    void Hide() override {
        journal->push_back("hide:" + MenuId);
        gameObject().SetActive(false);
    }
    std::shared_ptr<std::vector<std::string>> journal;
};

class MenuFixture : public EngineFixture {
protected:
    MenuFixture() {
        GameState::NOT_STARTED->Clear();
        RemoteConfigManager::GameTime = true;
        engine::Time::SetTimeScale(1.0f);
        controllerObject = engine::GameObject::Create("GameController");
        controller = controllerObject->AddComponent<GameController>();
        // The holder's object starts inactive so that pages can be listed before it wakes.
        holderObject = engine::GameObject::Create("Menus");
        holderObject->SetActive(false);
        holder = holderObject->AddComponent<MenusHolder>();
        engine::GameObject* navigator = engine::GameObject::Create("Navigator", &holderObject->transform());
        navigatorButton = navigator->AddComponent<engine::Button>();
        holder->_navigatorButton = navigatorButton;
        backSign = engine::GameObject::Create("BackSign", &navigator->transform());
        closeSign = engine::GameObject::Create("CloseSign", &navigator->transform());
        holder->BackSign = backSign;
        holder->CloseSign = closeSign;
    }

    /// A page under the holder, inactive; listed in the holder's Menus when `listed`.
    TracePage* AddPage(const std::string& id, bool listed = true) {
        engine::GameObject* object = engine::GameObject::Create(id, &holderObject->transform());
        auto* page = object->AddComponent<TracePage>();
        page->MenuId = id;
        page->journal = journal;
        object->SetActive(false);
        pages[id] = page;
        if (listed) {
            auto model = std::make_shared<MenuModel>();
            model->Id = id;
            model->Controller = page;
            holder->Menus.push_back(model);
        }
        return page;
    }

    /// Wakes the holder: it registers its pages now.
    void WakeHolder() { holderObject->SetActive(true); }

    std::vector<std::string> StackIds() const {
        std::vector<std::string> ids;
        for (const auto& model : holder->BackStack()) ids.push_back(model->Id);
        return ids;
    }

    /// Takes the journal's entries so far and empties it.
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> entries = *journal;
        journal->clear();
        return entries;
    }

    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    std::map<std::string, TracePage*> pages;
    engine::GameObject* controllerObject = nullptr;
    GameController* controller = nullptr;
    engine::GameObject* holderObject = nullptr;
    MenusHolder* holder = nullptr;
    engine::Button* navigatorButton = nullptr;
    engine::GameObject* backSign = nullptr;
    engine::GameObject* closeSign = nullptr;
};

}  // namespace busgame::test
