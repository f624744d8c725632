/*
 * Carries out written garage and shop steps by working the menus as a player would. Run splits a
 * step into page, action and value and hands it to the matching handler, which opens the page,
 * taps buttons by label or pins by touch, and checks what the menus show. The interface moves only
 * when the supplied frame function is called, so presses are followed by frames before their
 * effect is read. Handlers report failure by printing a line and returning false, and Run ends a
 * recognised step by printing the player's cash and selected bus.
 */
#include "content/GarageSteps.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <system_error>

#include "content/InterfaceProbe.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"
#include <fstream>
#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/packages/FileBrowser.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/MenuNames.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/Player.hpp"
#include "game/bus/CameraPanRotation.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/garage/AccessoryContainer.hpp"
#include "game/garage/AccessorySubMenu.hpp"
#include "game/garage/InteractableEditPins.hpp"
#include "game/garage/InteractablePin.hpp"
#include "game/garage/ChooseBus.hpp"
#include "game/garage/CustomColorWindow.hpp"
#include "game/garage/CustomStrobeColorWindow.hpp"
#include "game/garage/CustomTextWindow.hpp"
#include "game/garage/GarageMenu.hpp"
#include "game/garage/HornSubMenu.hpp"
#include "game/garage/LiverySubMenu.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/garage/ShopChooseBus.hpp"
#include "game/garage/ShopMenu.hpp"

namespace {
// Waits are bounded in frames, not seconds, so a menu that never finishes ends in a failed step
// instead of an endless loop.
constexpr int kMaxWaitFrames = 600;
// The popup's buttons: "popup_zorvekfilemanager", "popup_paymentalt_ad", "popup_yes".
constexpr const char* kFileManager = "File Manager";
// The two leading tabs belong to the label that is looked up.
constexpr const char* kWatchAd = "\t\tWatch an Ad";
constexpr const char* kYes = "Yes";

// Gives the first object found, or null when there is none.
template <class T>
T* Find() {
    auto found = engine::FindObjectsOfType<T>();
    return found.empty() ? nullptr : found.front();
}

// Also finds inactive objects, which the editing windows need: they are looked up before the pin
// that opens them is tapped.
template <class T>
T* FindAny() {
    auto found = engine::FindObjectsOfType<T>(true);
    return found.empty() ? nullptr : found.front();
}

// Needs an existing GameController; the instance is not tested here.
Player* ThePlayer() { return GameController::Instance()->player; }

bool ParseColor(const std::string& text, engine::Color& color) {
    unsigned r = 0, g = 0, b = 0;
    if (text.size() != 7 || text[0] != '#' || std::sscanf(text.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return false;
    color = engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
    return true;
}

// The accessory tab that sells what fits at this mount point of the selected bus, or null.
AccessorySubMenu* TabOfMount(const std::string& mount) {
    TitleScreenController* title = TitleScreenController::Instance();
    if (title == nullptr || !title->LoadBus) return nullptr;
    // The table leads from bus to accessory type to mount points, so the search runs backwards:
    // first a type that lists this mount, then a tab that sells the type. A type without a tab
    // does not end the search; the next type is tried.
    const auto& byBus = title->LoadBus->ContainerIDListDictionaryByBusID();
    const auto bus = byBus.find(ThePlayer()->selectedBusID);
    if (bus == byBus.end()) return nullptr;
    for (const auto& [type, mounts] : bus->second) {
        if (std::find(mounts.begin(), mounts.end(), mount) == mounts.end()) continue;
        for (AccessorySubMenu* tab : engine::FindObjectsOfType<AccessorySubMenu>(true)) {
            if (std::find(tab->AccessoryTypes.begin(), tab->AccessoryTypes.end(), type) != tab->AccessoryTypes.end()) {
                return tab;
            }
        }
    }
    return nullptr;
}

// The label of the garage's tab button that opens this accessory tab.
const char* TabLabel(const AccessorySubMenu& tab) { return tab.MenuId == "AccessorySubMenu" ? "Accessories" : "Wheels"; }
}  // namespace

// The function must not be empty, because calling an empty std::function throws.
GarageSteps::GarageSteps(std::function<void()> stepFrame, std::ostream& out)
    : stepFrame_(std::move(stepFrame)), out_(out) {}

// Returns false so that a caller can print the reason and give up in one statement.
bool GarageSteps::Fail(const std::string& message) {
    out_ << "busgame: error: " << message << '\n';
    return false;
}

void GarageSteps::Frames(int count) {
    for (int i = 0; i < count; ++i) stepFrame_();
}

// Tests before stepping, so a condition that already holds costs no frame. The last test comes
// after the final step: with maxFrames 2 there are two steps and up to three tests.
bool GarageSteps::WaitFor(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        stepFrame_();
    }
    return done();
}

bool GarageSteps::Tap(const std::string& label) {
    if (!InterfaceProbe::Press(label)) return Fail("no button [" + label + "] to tap");
    // Two frames let the interface react to the press before the caller looks at it.
    Frames(2);
    return true;
}

// Returns whether a popup was open, not whether it could be closed. It is dismissed with its first
// button, so a caller that needs a particular answer has to tap it before calling this.
bool GarageSteps::ReportPopup() {
    const InterfaceProbe::Section popup = InterfaceProbe::Find("popup");
    if (popup.key.empty()) return false;
    out_ << "busgame: popup:";
    std::string first;
    for (const std::string& line : popup.lines) {
        out_ << " " << line;
        // A button line needs at least one character between its brackets, so "[]" is passed over
        // and "[OK]" gives "OK".
        if (first.empty() && line.size() > 2 && line.front() == '[' && line.back() == ']') {
            first = line.substr(1, line.size() - 2);
        }
    }
    out_ << '\n';
    if (!first.empty()) Tap(first);
    return true;
}

// A step reads PAGE:ACTION=VALUE. In "shop:buy=B7" the colon is at 4 and the equals sign at 8, so
// the action is the 8 - 4 - 1 = 3 characters "buy" and the value is "B7". Only the first equals
// sign splits, so later ones stay in the value. For color, strobe and text the action part names
// the mount point.
bool GarageSteps::Run(const std::string& step) {
    out_ << "busgame: step " << step << '\n';
    const auto colon = step.find(':');
    const auto equals = step.find('=');
    if (colon == std::string::npos) return Fail("unknown step " + step);
    const std::string page = step.substr(0, colon);
    const std::string action = step.substr(colon + 1, equals == std::string::npos ? std::string::npos : equals - colon - 1);
    const std::string value = equals == std::string::npos ? "" : step.substr(equals + 1);
    bool ok = false;
    if (page == "shop") {
        ok = Shop(action, value);
    } else if (page == "garage") {
        ok = Garage(action, value);
    } else if (page == "accessory") {
        ok = Accessory(action, value);
    } else if (page == "cart") {
        ok = CartStep(action);
    } else if (page == "color") {
        ok = Color(action, value);
    } else if (page == "strobe") {
        ok = StrobeColors(action, value);
    } else if (page == "text") {
        ok = Text(action, value);
    } else if (page == "livery") {
        ok = Livery(action, value);
    } else if (page == "horn") {
        ok = Horn(action, value);
    } else {
        return Fail("unknown step " + step);
    }
    // A successful step can still leave a popup, for instance after a purchase. It is printed and
    // dismissed here, and does not change the result.
    if (ok) ReportPopup();
    out_ << fmt::format("busgame: money {}, bus {}\n", ThePlayer()->cash, ThePlayer()->selectedBusID);
    return ok;
}

// Does nothing when the page is open already. Otherwise it returns to the main menu first, because
// the button it taps is looked for there, and then waits until the loading overlay is gone.
bool GarageSteps::OpenPage(const char* menuId, const char* button) {
    if (InterfaceProbe::IsOpen(std::string("page ") + menuId)) return true;
    if (!InterfaceProbe::IsOpen("page MainMenu")) {
        TitleScreenController* title = TitleScreenController::Instance();
        if (title == nullptr || !title->menuHolder) return Fail("no menu to go back to");
        title->menuHolder->Goto(MenuNames::MainMenu);
        Frames(2);
    }
    if (!Tap(button)) return false;
    return WaitFor([] { return !InterfaceProbe::IsOpen("loading overlay"); }, kMaxWaitFrames);
}

bool GarageSteps::Shop(const std::string& action, const std::string& value) {
    if (action != "buy") return Fail("unknown step shop:" + action);
    if (!OpenPage(MenuNames::ShopMenu, "Shop")) return false;
    ShopChooseBus* chooser = Find<ShopChooseBus>();
    if (chooser == nullptr) return Fail("no shop chooser");
    const auto& list = chooser->_ShopBusList;
    // Checked before browsing, so an unknown bus is reported at once instead of after a tour of
    // the shop.
    if (std::none_of(list.begin(), list.end(), [&](const ShopBusModel* r) { return r->BusId == value; })) {
        return Fail("the shop sells no bus " + value);
    }
    // Starts from whichever bus is shown and taps at most once more than the list is long: four
    // times for three buses. The check after the loop tells a match from running out of taps.
    for (std::size_t i = 0; i <= list.size() && chooser->GetCurrentBusModel()->BusId != value; ++i) {
        if (!Tap("Next Bus")) return false;
    }
    if (chooser->GetCurrentBusModel()->BusId != value) return Fail("the shop did not show " + value);
    // Owning the bus already counts as success, so a list of steps can be run again without buying
    // twice.
    if (chooser->GetCurrentBusModel()->IsInInventory) {
        out_ << "busgame: " << value << " is owned already\n";
        return true;
    }
    return Tap("Buy");
}

bool GarageSteps::Garage(const std::string& action, const std::string& value) {
    if (action != "select") return Fail("unknown step garage:" + action);
    if (!OpenPage(MenuNames::GarageMenu, "Garage")) return false;
    ChooseBus* chooser = Find<ChooseBus>();
    if (chooser == nullptr) return Fail("no garage chooser");
    const auto idle = [chooser] { return !chooser->isLoading; };
    // The chooser may still be loading its preview when the page opens, so it has to settle before
    // its bus is compared or changed.
    if (!WaitFor(idle, kMaxWaitFrames)) return Fail("the garage preview never finished");
    if (std::find(chooser->buses.begin(), chooser->buses.end(), value) == chooser->buses.end()) {
        return Fail("the player owns no bus " + value);
    }
    for (std::size_t i = 0; i <= chooser->buses.size() && chooser->SelectedBusId() != value; ++i) {
        if (!Tap("Next Bus") || !WaitFor(idle, kMaxWaitFrames)) return false;
    }
    if (chooser->SelectedBusId() != value) return Fail("the garage did not show " + value);
    // With the bus selected already there is nothing to tap.
    if (ThePlayer()->selectedBusID == value) return true;
    return Tap("Select") && WaitFor([] { return !InterfaceProbe::IsOpen("loading overlay"); }, kMaxWaitFrames);
}

bool GarageSteps::OpenGarageTab(const char* label) {
    if (!OpenPage(MenuNames::GarageMenu, "Garage")) return false;
    ChooseBus* chooser = Find<ChooseBus>();
    // The tab of a mount point is looked up for the player's selected bus, so the garage has to
    // show that same bus, or the pins would belong to another one.
    if (chooser == nullptr || chooser->SelectedBusId() != ThePlayer()->selectedBusID) {
        return Fail("the garage does not show the selected bus");
    }
    InterfaceProbe::Press(label);  // an open tab's button is not interactable
    Frames(2);
    // The tab button has just been pressed, so a popup at this point is the one about unsaved
    // changes; the step stops instead of going on in the wrong tab.
    if (ReportPopup()) return Fail("the open tab holds unsaved changes");
    return true;
}

bool GarageSteps::Accessory(const std::string& action, const std::string& value) {
    if (action != "fit" && action != "remove") return Fail("unknown step accessory:" + action);
    const auto at = value.find('@');
    if (at == std::string::npos) return Fail("accessory steps name ID@MOUNT");
    // "A1@ROOF" splits into accessory "A1" and mount point "ROOF".
    const std::string id = value.substr(0, at), mount = value.substr(at + 1);
    if (GameController::Instance()->database->accessoryList.GetAccessory(id) == nullptr) {
        return Fail("the catalogue has no accessory " + id);
    }
    AccessorySubMenu* tab = TabOfMount(mount);
    if (tab == nullptr) return Fail("the bus has no mount point " + mount);
    if (!OpenGarageTab(TabLabel(*tab))) return false;
    if (!TapPin(mount)) return false;
    // The touch can land without opening the list, so the tab is asked which pin it last reacted
    // to.
    if (tab->latestPinAccessed != mount) return Fail("the tap on the pin of " + mount + " opened no list");
    for (auto& item : tab->accessoryItemViewsByContainerID[mount]) {
        // Item identifiers join both parts, as in "A1-ROOF". Inactive entries are skipped because
        // they are not on offer.
        if (item && item->ID() == id + "-" + mount && item->gameObject().activeSelf()) {
            // Sets the wanted state instead of flipping it, so fitting an accessory that is
            // already on does not take it off.
            item->PurchaseToggle()->SetIsOn(action == "fit");
            Frames(1);
            return true;
        }
    }
    return Fail("accessory " + id + " does not fit at " + mount);
}

// Touches the screen where the pin is drawn, so the tap goes through the game's own input. False
// means that there is no garage camera, that the input source cannot be scripted, or that no
// usable pin turned up in a full turn of the bus.
template <class Pin>
bool GarageSteps::TouchPin(const std::string& mount) {
    TitleScreenController* title = TitleScreenController::Instance();
    engine::Camera* camera = title && title->rotateGarasi ? title->rotateGarasi->cam.get() : nullptr;
    auto* touch = dynamic_cast<engine::ScriptedInputSource*>(engine::Input::source());
    if (camera == nullptr || touch == nullptr) return false;
    // Run again after each turn, since which pins are interactable depends on the side facing the
    // camera.
    const auto find = [&mount] {
        Pin* pin = nullptr;
        for (Pin* candidate : engine::FindObjectsOfType<Pin>(false)) {
            if (candidate->container && candidate->container->ID == mount && candidate->interactable) pin = candidate;
        }
        return pin;
    };
    // A pin on a side turned away is faded and ignores taps: the player drags the bus round first.
    Pin* pin = find();
    CameraPanRotation* pan = title->rotateGarasi.get();
    // Eighteen turns of 20 degrees make 360, so each side comes round once before the search is
    // given up.
    for (int turn = 0; pin == nullptr && turn < 18 && pan->rotatingObject; ++turn) {
        pan->rotatingObject->transform().Rotate(engine::Vector3::up(), 20.0f, engine::Space::Self);
        Frames(1);
        pin = find();
    }
    if (pin == nullptr) return false;
    // Worked out after the turning, because the pin's place on the screen moves with the bus.
    const engine::Vector3 at = camera->WorldToScreenPoint(pin->transform().position());
    // Touch and lift are a frame apart so that the interface sees both; in a single frame the
    // press could be missed.
    touch->TouchAt(0, {at.x, at.y});
    Frames(1);
    touch->LiftTouch(0);
    Frames(1);
    return true;
}

bool GarageSteps::TapPin(const std::string& mount) {
    // The pin tapped last stays hidden while its list is open.
    for (InteractablePin* pin : engine::FindObjectsOfType<InteractablePin>(false)) {
        // Its list is open already, so this counts as tapped; searching for the hidden pin would
        // fail.
        if (pin->container && pin->container->ID == mount && pin->isPreviousPin) return true;
    }
    if (!TouchPin<InteractablePin>(mount)) return Fail("the pin of " + mount + " is not shown");
    return true;
}

template <class Pin>
bool GarageSteps::TapEditingPin(const std::string& mount) {
    // The editing pins show once the mount point's list is open with their accessory fitted.
    return TapPin(mount) && TouchPin<Pin>(mount);
}

// Both actions take three taps: opening the cart, choosing what to do and confirming it. The
// action is checked before a page is opened, so a misspelt one changes nothing.
bool GarageSteps::CartStep(const std::string& action) {
    if (action != "checkout" && action != "empty") return Fail("unknown step cart:" + action);
    if (!OpenPage(MenuNames::GarageMenu, "Garage") || !Tap("Open Cart")) return false;
    if (!Tap(action == "checkout" ? "Checkout" : "Empty Cart")) return false;
    return Tap(action == "checkout" ? "Buy" : kYes);
}

bool GarageSteps::Color(const std::string& mount, const std::string& value) {
    engine::Color color;
    if (!ParseColor(value, color)) return Fail("colours are written #RRGGBB");
    AccessorySubMenu* tab = TabOfMount(mount);
    if (tab == nullptr) return Fail("the bus has no mount point " + mount);
    CustomColorWindow* window = FindAny<CustomColorWindow>();
    if (window == nullptr || !OpenGarageTab(TabLabel(*tab))) return false;
    // The order matters: the window can be open only after the editing pin was touched, so it is
    // tested second.
    if (!TapEditingPin<InteractableColorPin>(mount) || !window->IsOpen()) return Fail("nothing to colour at " + mount);
    // The colour is handed to the window directly, and the button tapped next saves it.
    window->ApplyColor(color);
    return Tap("Save Colour");
}

bool GarageSteps::StrobeColors(const std::string& mount, const std::string& value) {
    std::vector<engine::Color> colors;
    // The end of the text counts as a last comma. "#FF0000,#00FF00" has its comma at 7, so the
    // second piece starts at 8 and ends at 15; start then becomes 16 and the loop stops. An empty
    // value or a trailing comma leaves an empty piece, which is refused as a colour.
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        engine::Color color;
        if (!ParseColor(value.substr(start, comma - start), color)) return Fail("strobe colours are written #RRGGBB,...");
        colors.push_back(color);
        start = comma + 1;
    }
    if (colors.size() > 3) return Fail("a strobe has at most three colours");
    AccessorySubMenu* tab = TabOfMount(mount);
    if (tab == nullptr) return Fail("the bus has no mount point " + mount);
    CustomStrobeColorWindow* window = FindAny<CustomStrobeColorWindow>();
    if (window == nullptr || !OpenGarageTab(TabLabel(*tab))) return false;
    if (!TapEditingPin<InteractableStrobeColorPin>(mount) || !window->IsOpen()) {
        return Fail("no strobe to colour at " + mount);
    }
    for (int slot = 0; slot < static_cast<int>(colors.size()); ++slot) {
        // Slots count from 0 here but from 1 in the message. A strobe with fewer colours than
        // asked for is closed without tapping the save button.
        if (!window->SlotEnabled(slot)) {
            Tap("Close Strobe Colours");
            return Fail("the strobe at " + mount + " has no colour " + std::to_string(slot + 1));
        }
        // The slot is chosen before its colour is applied, as a player would do it.
        window->SlotButtonClicked(slot);
        window->ApplyColor(slot, colors[static_cast<std::size_t>(slot)]);
    }
    return Tap("Save Strobe Colours");
}

bool GarageSteps::Text(const std::string& mount, const std::string& value) {
    AccessorySubMenu* tab = TabOfMount(mount);
    if (tab == nullptr) return Fail("the bus has no mount point " + mount);
    CustomTextWindow* window = FindAny<CustomTextWindow>();
    if (window == nullptr || !OpenGarageTab(TabLabel(*tab))) return false;
    if (!TapEditingPin<InteractableTextPin>(mount) || !window->IsOpen() || !window->accessoryTextMesh) {
        // The window may have opened without a text to edit; it is closed so that it does not
        // cover the next step.
        if (window->IsOpen()) Tap("Close Text");
        return Fail("nothing to letter at " + mount);
    }
    window->ApplyText(value);
    if (!Tap("Save Text")) return false;
    // A window still open after saving is the sign of refusal; its popup is printed and dismissed
    // before the window is closed.
    if (window->IsOpen()) {
        ReportPopup();
        Tap("Close Text");
        return Fail("the text was refused");
    }
    return true;
}

bool GarageSteps::PickFile(const std::string& pickButton, const std::string& file) {
    std::error_code error;
    // With the error code a path that cannot be examined gives false instead of an exception.
    if (!std::filesystem::is_regular_file(file, error)) return Fail("no file " + file);
    // Queued before the browser is opened, so that the choice is waiting for it. The path is made
    // absolute so that it does not depend on the folder the browser works in.
    engine::FileBrowser::QueuePick(std::filesystem::absolute(file, error).string());
    if (!Tap(pickButton) || !Tap(kFileManager)) return false;
    WaitFor([] { return !engine::FileBrowser::isOpen(); }, kMaxWaitFrames);
    Frames(2);
    // The wait's own result is not used: an empty path here covers a browser that closed without
    // taking the file.
    if (engine::FileBrowser::resultPath().empty()) return Fail("the file browser does not offer " + file);
    // A file can be picked and still be turned down by the game, which then shows a popup.
    if (InterfaceProbe::IsOpen("popup")) {
        ReportPopup();
        return Fail("the file " + file + " was refused");
    }
    return true;
}

// The caller's test says when the reward has arrived. The wait also ends on a popup, or a refusal
// would run through all the frames and be reported as an advertisement that never paid.
bool GarageSteps::PayWithAdvertisement(const std::function<bool()>& done) {
    if (!Tap(kWatchAd)) return false;
    // A copy that cannot be written is refused with a popup, and the pick stays pending.
    const auto refused = [] { return InterfaceProbe::IsOpen("popup"); };
    if (!WaitFor([&] { return done() || refused(); }, kMaxWaitFrames)) return Fail("the advertisement never paid");
    // Success wins over a popup: when the change was applied, a popup still open is left for Run
    // to print.
    if (!done() && ReportPopup()) return Fail("nothing was applied");
    return true;
}

bool GarageSteps::Livery(const std::string& action, const std::string& value) {
    if (!OpenGarageTab("Livery")) return false;
    LiverySubMenu* tab = Find<LiverySubMenu>();
    if (tab == nullptr) return Fail("no livery tab");
    if (action == "pick") return PickFile("Pick Livery", value);
    if (action == "apply") {
        if (!tab->HasUnsavedChanges()) return Fail("no picked livery to apply");
        // The apply button alone changes nothing yet; the unsaved mark going away shows that the
        // advertisement was paid out and the livery applied.
        return Tap("Apply Livery") && PayWithAdvertisement([tab] { return !tab->HasUnsavedChanges(); });
    }
    if (action == "reset") return Tap("Reset Livery") && Tap(kYes);
    return Fail("unknown step livery:" + action);
}

bool GarageSteps::Horn(const std::string& action, const std::string& value) {
    if (!OpenGarageTab("Horn")) return false;
    HornSubMenu* tab = Find<HornSubMenu>();
    if (tab == nullptr) return Fail("no horn tab");
    const auto comma = value.find(',');
    // Without a comma the whole value is the slot, which is the form that reset uses.
    const std::string slotText = value.substr(0, comma);
    const int slots = static_cast<int>(GameController::Instance()->database->defaultHorns.size());
    int slot = -1;
    if (action == "pick" || action == "reset") {
        // The order keeps std::stoi from throwing: the text is known to be one to three digits
        // before it is converted. With four horns "3" passes and "4" is refused.
        if (slotText.empty() || slotText.find_first_not_of("0123456789") != std::string::npos || slotText.size() > 3 ||
            (slot = std::stoi(slotText)) >= slots) {
            return Fail("horn slots are 0 to " + std::to_string(slots - 1));
        }
    }
    // Steps count slots from 0 and the buttons from 1, so slot 2 taps "Pick Horn 3".
    const std::string row = std::to_string(slot + 1);
    if (action == "pick") {
        if (comma == std::string::npos) return Fail("horn:pick names SLOT,FILE");
        // Everything after the first comma is the file, so its path may contain commas itself.
        return PickFile("Pick Horn " + row, value.substr(comma + 1));
    }
    if (action == "apply") {
        if (!tab->AnyUnsavedChanges()) return Fail("no picked horn to apply");
        return Tap("Apply Horns") && PayWithAdvertisement([tab] { return !tab->AnyUnsavedChanges(); });
    }
    if (action == "reset") return Tap("Reset Horn " + row) && Tap(kYes);
    return Fail("unknown step horn:" + action);
}

bool GarageSteps::TakePicture(const std::string& path, int width, int height) {
    // The showroom's camera, which the title screen turns around the preview bus.
    TitleScreenController* title = TitleScreenController::Instance();
    engine::Camera* camera = title && title->rotateGarasi ? title->rotateGarasi->cam.get() : nullptr;
    if (camera == nullptr) return Fail("no garage camera to take the picture");
    // Without the showroom's off-centre shift, which pushes the bus out of a picture of this size.
    const engine::Matrix4x4 shifted = camera->projectionMatrix();
    // The shifted matrix was copied first, because this call discards it.
    camera->ResetProjectionMatrix();
    auto target = std::make_shared<engine::RenderTexture>(width, height);
    camera->targetTexture = target;
    engine::RenderTexture::SetActive(target);
    engine::Texture2D picture(width, height, engine::TextureFormat::RGB24, false);
    picture.ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    // The active texture, the camera's target and its projection are put back before the file is
    // written, so the failure return below leaves the garage view as it was.
    engine::RenderTexture::SetActive(nullptr);
    camera->targetTexture = nullptr;
    camera->SetProjectionMatrix(shifted);
    const auto png = picture.EncodeToPNG();
    // An existing file is replaced, and binary mode keeps the picture's bytes from being changed
    // as text.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // An empty encoding would write an empty file without a stream error, so it is tested as well.
    if (png.empty() || !file) return Fail("the picture could not be written to " + path);
    out_ << "busgame: picture of the garage written to " << path << '\n';
    return true;
}
