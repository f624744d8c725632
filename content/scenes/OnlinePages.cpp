/*
 * Builds the hidden server-region page: a panel with a canvas group, a title, a region list and a
 * button, with the list and the button stored in the page's fields. The list gets no entries here.
 */
#include "content/scenes/OnlinePages.hpp"

#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "game/extras/MultiplayerServerLogin.hpp"

MultiplayerServerLogin* OnlinePages::BuildServerLogin(engine::Transform* parent) {
    engine::GameObject* root = UiBuilder::Panel(MultiplayerServerLogin::kMenuId, parent, false);
    root->AddComponent<engine::CanvasGroup>();
    auto* page = root->AddComponent<MultiplayerServerLogin>();
    // The id is the same constant as the panel's name, and it has to be set before the caller
    // registers the page.
    page->MenuId = MultiplayerServerLogin::kMenuId;
    engine::Transform* at = &root->transform();
    UiBuilder::Label("Title", at, "Server Region");
    engine::GameObject* list = UiBuilder::Panel("RegionList", at);
    // Twelve regions in six reused rows, as a phone screen holds them.
    page->regionList = list->AddComponent<engine::RecyclingListView>();
    page->bestServerButton = UiBuilder::Button("BestServerButton", at, "Best Server");
    return page;
}
