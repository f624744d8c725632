/*
 * Lists the server regions in a panel and answers a pick with a connecting message. Init has to
 * run before the panel is used, since it fills the dictionary that row clicks are checked against
 * and hooks up the best-server button. Show makes the panel visible and lists the rows. A click on
 * a known region and a click on the best-server button both end in ShowConnecting, which raises
 * the loading event and hides the panel.
 */
#include "game/extras/MultiplayerServerLogin.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RecyclingListView.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/UIEvent.hpp"

// These strings serve both as row ids and as dictionary keys, so the two sides match only while
// both come from this function.
std::string MultiplayerServerLogin::CodeName(CloudRegionCode code) {
    switch (code) {
        case CloudRegionCode::eu: return "eu";
        case CloudRegionCode::us: return "us";
        case CloudRegionCode::asia: return "asia";
        case CloudRegionCode::jp: return "jp";
        case CloudRegionCode::none: return "none";
        case CloudRegionCode::au: return "au";
        case CloudRegionCode::usw: return "usw";
        case CloudRegionCode::sa: return "sa";
        case CloudRegionCode::cae: return "cae";
        case CloudRegionCode::kr: return "kr";
        case CloudRegionCode::in: return "in";
        case CloudRegionCode::ru: return "ru";
        case CloudRegionCode::rue: return "rue";
    }
    // Reached only by a value outside the listed codes, such as a cast integer.
    return "";
}

std::vector<MultiplayerServerLogin::ServerRegion> MultiplayerServerLogin::DefaultRegions() {
    using C = CloudRegionCode;
    // Rows 11 and 12 carry one label for two codes; both are listed.
    return {{"Asia", C::asia},          {"Australia", C::au},    {"Canada, East", C::cae},
            {"Europe", C::eu},          {"India", C::in},        {"Japan", C::jp},
            {"Russia", C::ru},          {"Russia, East", C::rue}, {"South America", C::sa},
            {"South Korea", C::kr},     {"USA, East", C::us},    {"USA, East", C::usw}};
}

void MultiplayerServerLogin::Init() {
    canvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
    SetupRegionData();
    if (bestServerButton) {
        bestServerButton->onClick.AddListener([self = engine::Ref<MultiplayerServerLogin>(this)] {
            if (self) self->bestServerButton_OnClick();
        });
    }
}

void MultiplayerServerLogin::SetupRegionData() {
    // Keyed by code because labels can repeat: "USA, East" stands for both `us` and `usw`. For a
    // repeated code emplace keeps the first entry, so running this again adds no duplicates.
    for (const ServerRegion& region : serverRegions) serverRegionDictionary.emplace(CodeName(region.Code), region);
}

void MultiplayerServerLogin::Show() {
    isShow = true;
    SetVisible(true);
    ListServers();
}

void MultiplayerServerLogin::Hide() {
    isShow = false;
    SetVisible(false);
}

void MultiplayerServerLogin::SetVisible(bool visible) {
    // The group is optional; without it, switching the object on or off below still shows or hides
    // the panel.
    if (canvasGroup) {
        canvasGroup->alpha = visible ? 1.0f : 0.0f;
        canvasGroup->interactable = visible;
        canvasGroup->blocksRaycasts = visible;
    }
    gameObject().SetActive(visible);
}

void MultiplayerServerLogin::ListServers() {
    if (!regionList) return;
    std::vector<engine::RecyclingListModel> models;
    // The label is what the row shows and the code name is its id, for example "Japan" with "jp".
    for (const ServerRegion& region : serverRegions) models.push_back({region.Region, CodeName(region.Code)});
    regionList->SetModels(std::move(models));
    // Every showing lists the rows again; the click is listened to once, so one tap sends one request.
    if (listeningToRows_) regionList->onRowClicked.RemoveListener(rowClickListener_);
    rowClickListener_ = regionList->onRowClicked.AddListener(
        [self = engine::Ref<MultiplayerServerLogin>(this)](engine::RecyclingListRow& row) {
            if (self) self->RegionList_OnButtonClicked(row);
        });
    // Tells the next listing that `rowClickListener_` holds a real registration to remove; before
    // the first listing there is none.
    listeningToRows_ = true;
}

void MultiplayerServerLogin::RegionList_OnButtonClicked(engine::RecyclingListRow& row) {
    // A row whose id is not a key of the dictionary is ignored, so the panel stays open.
    if (!serverRegionDictionary.contains(row.model.Id)) return;
    ShowConnecting();
}

void MultiplayerServerLogin::bestServerButton_OnClick() { ShowConnecting(); }

void MultiplayerServerLogin::ShowConnecting() {
    // The loading event is raised first, while the panel's object is still active; Hide then
    // switches that object off.
    EventManager::TriggerEvent(UIEvent::ShowLoading(kConnectingMessage, LoadingMode::Text, true, nullptr));
    Hide();
}
