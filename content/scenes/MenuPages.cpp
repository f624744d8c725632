/*
 * Builds the main menu, header bar, side jobs and route selection pages, each on an inactive panel
 * under the given parent. A builder adds the page's component, sets its MenuId, creates the
 * widgets and stores those the page works with in its fields. No click handlers are attached here,
 * so the behaviour of the buttons is left to the page classes that receive the pointers. The side
 * jobs page needs the header to exist already, and route selection passes its content on to
 * RouteMapPage.
 */
#include "content/scenes/MenuPages.hpp"

#include "content/scenes/RouteMapPage.hpp"
#include "content/scenes/UiBuilder.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameController.hpp"
#include "game/core/HeaderMenu.hpp"
#include "game/core/MainMenu.hpp"
#include "game/core/MenuNames.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/SideJobsDialog.hpp"
#include "game/world/RouteSelectionMenuV2.hpp"

namespace {
constexpr float kSlidePanelX = -420.0f;
// Seconds between shakes and between sounds, handed to the header in BuildHeader. The sound
// interval is three times the shake interval, so the badge is heard less often than it moves.
constexpr float kBadgeShakeSeconds = 4.0f;
constexpr float kBadgeSoundSeconds = 12.0f;

}  // namespace

// The object name and MenuId come from the same constant, so the page goes by one name in the
// scene and in the holder. Captions can differ from object names: FreeModeButton reads "Free
// Ride".
MainMenu* MenuPages::BuildMainMenu(engine::Transform* parent) {
    engine::GameObject* root = UiBuilder::Panel(MenuNames::MainMenu, parent, false);
    auto* page = root->AddComponent<MainMenu>();
    page->MenuId = MenuNames::MainMenu;
    engine::Transform* at = &root->transform();
    page->careerModeButton = UiBuilder::Button("CareerModeButton", at, "Career");
    page->freeModeButton = UiBuilder::Button("FreeModeButton", at, "Free Ride");
    page->multiplayerModeButton = UiBuilder::Button("MultiplayerModeButton", at, "Multiplayer");
    page->modButton = UiBuilder::Button("ModButton", at, "Mods");
    page->garageButton = UiBuilder::Button("GarageButton", at, "Garage");
    page->shopButton = UiBuilder::Button("ShopButton", at, "Shop");
    page->settingButton = UiBuilder::Button("SettingButton", at, "Settings");

    engine::GameObject* slidePanel = UiBuilder::Panel("SlidePanel", at);
    UiBuilder::Place(*slidePanel, {kSlidePanelX, 0.0f}, {200.0f, 400.0f});
    // The social buttons and the slide button are children of the panel, so moving the panel
    // carries them all. The arrow hangs one level lower, on the slide button itself.
    engine::Transform* slide = &slidePanel->transform();
    page->slidePanel = slidePanel;
    page->facebookButton = UiBuilder::Button("FacebookButton", slide, "Facebook");
    page->twitterButton = UiBuilder::Button("TwitterButton", slide, "Twitter");
    page->instagramButton = UiBuilder::Button("InstagramButton", slide, "Instagram");
    engine::Button* slideButton = UiBuilder::Button("SlideButton", slide, ">");
    page->slideButton = slideButton;
    page->arrow = UiBuilder::Panel("Arrow", &slideButton->gameObject().transform());
    return page;
}

HeaderMenu* MenuPages::BuildHeader(engine::Transform* parent, MenusHolder* holder) {
    engine::GameObject* root = UiBuilder::Panel(MenuNames::HeaderMenu, parent, false);
    auto* header = root->AddComponent<HeaderMenu>();
    header->MenuId = MenuNames::HeaderMenu;
    // The holder is kept as a plain pointer and has to live as long as the header.
    header->menusHolder = holder;
    header->intervalSideJob = kBadgeShakeSeconds;
    header->intervalSideJobSound = kBadgeSoundSeconds;
    header->sideJobSound = engine::AudioClip::Load("Sounds/side_job");
    engine::Transform* at = &root->transform();
    header->playerName = UiBuilder::Label("PlayerName", at, "");
    header->playerMoney = UiBuilder::Label("PlayerMoney", at, "");
    engine::Button* sideJob = UiBuilder::Button("SideJobButton", at, "Side Jobs");
    // The animator sits on the button's object, not on the header, and no header field is set to
    // it here; the way to it leads through sideJobButton.
    sideJob->gameObject().AddComponent<engine::Animator>();
    header->sideJobButton = sideJob;
    // The badge starts hidden. The count is its child, so showing or hiding the badge takes the
    // number with it.
    engine::GameObject* badge = UiBuilder::Panel("Notif", &sideJob->gameObject().transform(), false);
    header->Notif = badge;
    header->AvailableSideJobsText = UiBuilder::Label("AvailableSideJobs", &badge->transform(), "");
    header->addMoneyButton = UiBuilder::Button("AddMoneyButton", at, "+");
    return header;
}

// Fixed captions such as "Reward" are created and not kept, while the texts and buttons that
// depend on the state of the offer go into fields of the page.
SideJobsDialog* MenuPages::BuildSideJobs(engine::Transform* parent, HeaderMenu* header) {
    engine::GameObject* root = UiBuilder::Panel(MenuNames::SideJobMenu, parent, false);
    auto* page = root->AddComponent<SideJobsDialog>();
    page->MenuId = MenuNames::SideJobMenu;
    page->Header = header;
    engine::Transform* at = &root->transform();
    UiBuilder::Label("Title", at, "Side Jobs");
    // The offer panel goes with a reward and stays away until the page is built again; the
    // reward, the count and the buttons stay on the page.
    engine::GameObject* offer = UiBuilder::Panel("Dialog", at);
    UiBuilder::Label("Offer", &offer->transform(), "Watch an advertisement for a cash reward");
    page->DialogObject = offer;
    UiBuilder::Label("RewardLabel", at, "Reward");
    page->UpahValueText = UiBuilder::Label("UpahValue", at, "");
    UiBuilder::Label("AvailableLabel", at, "Jobs left today");
    page->CeperanTersediaText = UiBuilder::Label("CeperanTersediaValue", at, "");
    // All three state buttons are built active, as is the notice below; which of them stays
    // visible is not decided here.
    page->CeperanTersedia = UiBuilder::Button("CeperanTersedia", at, "Watch Ad");
    page->CeperanHabis = UiBuilder::Button("CeperanHabis", at, "No Jobs Left");
    page->CeperanTunggu = UiBuilder::Button("CeperanTunggu", at, "Wait");
    page->CeperanTungguNoticeText = UiBuilder::Label("CeperanTungguNotice", at, "Come back later");
    page->CloseButton = UiBuilder::Button("CloseButton", at, "Close");
    return page;
}

RouteSelectionMenuV2* MenuPages::BuildRouteSelection(engine::Transform* parent, const Database& database) {
    engine::GameObject* root = UiBuilder::Panel(MenuNames::RouteSelection, parent, false);
    auto* page = root->AddComponent<RouteSelectionMenuV2>();
    page->MenuId = MenuNames::RouteSelection;
    UiBuilder::Label("Title", &root->transform(), "Route Selection");
    // The component must be on the panel first, because RouteMapPage fills its fields through the
    // reference. The catalogue must be loaded too, since the track points are made from it now.
    RouteMapPage::Build(*root, *page, database);
    return page;
}
