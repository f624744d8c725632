/*
 * Builds the bus shop, the garage and the file browser as closed pages under one parent, and
 * returns them to the caller as menu controllers. Widgets are created first or alongside and then
 * stored in the fields of the game components that drive them, so the behaviour lives in those
 * components and this code decides the layout and the links. The garage is the largest page: its
 * cart, tab bar, sub menus and colour and text windows refer to one another, which fixes much of
 * the order in which they are built.
 */
#include "content/scenes/GaragePages.hpp"

#include <array>
#include <string>

#include "content/scenes/UiBuilder.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/core/MenuNames.hpp"
#include "game/garage/AccessorySubMenu.hpp"
#include "game/garage/Cart.hpp"
#include "game/garage/ChooseBus.hpp"
#include "game/garage/CustomColorWindow.hpp"
#include "game/garage/CustomStrobeColorWindow.hpp"
#include "game/garage/CustomTextWindow.hpp"
#include "game/garage/FileBrowserMenu.hpp"
#include "game/garage/GarageMenu.hpp"
#include "game/garage/GarageSimpleTabs.hpp"
#include "game/garage/GarageTabs.hpp"
#include "game/garage/HornSubMenu.hpp"
#include "game/garage/LiverySubMenu.hpp"
#include "game/garage/ShopChooseBus.hpp"
#include "game/garage/ShopMenu.hpp"

namespace {

// Rows are numbered from 1 in their names and labels, so three rows give Horn1 to Horn3.
constexpr int kHornRows = 3;

// The bus chooser and the page are two components on the same object; the page is handed the
// chooser, so the chooser is added first.
MenuController* BuildShop(engine::Transform* parent) {
    engine::GameObject* root = UiBuilder::Panel(MenuNames::ShopMenu, parent, false);
    engine::Transform* at = &root->transform();
    UiBuilder::Label("Title", at, "Bus Shop");
    auto* chooser = root->AddComponent<ShopChooseBus>();
    chooser->_BusIdText = UiBuilder::Label("BusName", at, "");
    chooser->_BusPrice = UiBuilder::Label("BusPrice", at, "");
    engine::Button* previous = UiBuilder::Button("PreviousBus", at, "Previous Bus");
    engine::Button* next = UiBuilder::Button("NextBus", at, "Next Bus");
    chooser->_ChooseBusButtons = {&previous->gameObject(), &next->gameObject()};
    // The click handlers hold a Ref and test it before use, so a click that arrives when the
    // chooser is gone does nothing.
    engine::Ref<ShopChooseBus> bound(chooser);
    previous->onClick.AddListener([bound] { if (bound) bound->Down(); });
    next->onClick.AddListener([bound] { if (bound) bound->Up(); });
    auto* page = root->AddComponent<ShopMenu>();
    page->MenuId = MenuNames::ShopMenu;
    page->_shopChooseBusMenu = chooser;
    page->_buyButton = UiBuilder::Button("BuyButton", at, "Buy");
    // Buy and Owned are separate buttons for the two states of a bus. Owned is hidden here, so the
    // page starts out offering Buy.
    page->_boughtButton = UiBuilder::Button("BoughtButton", at, "Owned");
    page->_boughtButton->gameObject().SetActive(false);
    return page;
}

// Builds one accessory row under the given parent. The accessory tabs store this function as their
// item template, so a change here alters the rows of both the Accessories and the Wheels tab.
AccessoryItemView* BuildItem(engine::Transform* parent) {
    engine::GameObject* object = UiBuilder::Panel("AccessoryItem", parent);
    auto* item = object->AddComponent<AccessoryItemView>();
    item->purchaseToggle = UiBuilder::Toggle("PurchaseToggle", &object->transform(), "Fitted");
    item->idText = UiBuilder::Label("Name", &object->transform(), "");
    item->costText = UiBuilder::Label("Cost", &object->transform(), "");
    // The "Owned" label is a child of this panel, so showing or hiding the panel takes the label
    // with it.
    item->checkedObject = UiBuilder::Panel("Owned", &object->transform(), false);
    UiBuilder::Label("OwnedLabel", &item->checkedObject->transform(), "Owned");
    return item;
}

// Builds one line of the cart; BuildCart stores this function as the cart's line template. The
// texts start empty and are left for the cart to fill.
CartItemView* BuildCartLine(engine::Transform* parent) {
    engine::GameObject* object = UiBuilder::Panel("CartLine", parent);
    auto* view = object->AddComponent<CartItemView>();
    view->modeText = UiBuilder::Label("Mode", &object->transform(), "");
    view->nameText = UiBuilder::Label("Name", &object->transform(), "");
    view->costText = UiBuilder::Label("Cost", &object->transform(), "");
    return view;
}

// Splits the cart in two: the component sits on the garage page, while its widgets hang under a
// closed panel that the Open Cart button shows. The garageTabs link stays unset here, because the
// tabs need the cart first; BuildGarage sets it at the end.
Cart* BuildCart(engine::GameObject& garage) {
    engine::GameObject* panel = UiBuilder::Panel("CartPanel", &garage.transform(), false);
    engine::Transform* at = &panel->transform();
    // On the page itself, so that it hears the tabs whether or not its panel is open.
    auto* cart = garage.AddComponent<Cart>();
    cart->cartPopup = panel;
    UiBuilder::Label("CartTitle", at, "Cart");
    cart->contentParent = UiBuilder::Panel("CartLines", at);
    cart->cartItemViewTemplate = &BuildCartLine;
    // The field takes a list of texts; the cart has a single total to show, so the list has one
    // entry.
    cart->costText = {UiBuilder::Label("CartTotal", at, "")};
    cart->purchaseButton = UiBuilder::Button("CheckoutButton", at, "Checkout");
    cart->emptyCartButton = UiBuilder::Button("EmptyCartButton", at, "Empty Cart");
    return cart;
}

// Nests two closed panels: the outer holder, which the tab knows as its root, and the inner one
// that carries the component and its widgets. Both have to be active before the items can be seen.
// For "AccessorySubMenu" the holder is named "AccessorySubMenuHolder". The types decide which
// accessories the tab covers, which lets one function build two tabs.
AccessorySubMenu* BuildAccessoryTab(engine::Transform* tabs, const char* id, std::vector<int> types, Cart* cart,
                                    GarageMenu* garage) {
    engine::GameObject* holder = UiBuilder::Panel(std::string(id) + "Holder", tabs, false);
    engine::GameObject* object = UiBuilder::Panel(id, &holder->transform(), false);
    auto* tab = object->AddComponent<AccessorySubMenu>();
    tab->MenuId = id;
    tab->AccessoryTypes = std::move(types);
    tab->cart = cart;
    tab->garageMenu = garage;
    tab->root = holder;
    tab->contentParent = UiBuilder::Panel("Items", &object->transform());
    tab->listToggleGroupParent = UiBuilder::Panel("ToggleGroups", &object->transform());
    // The field wants an object rather than a text, so the hint label's own object serves as the
    // default panel.
    tab->defaultPanel = &UiBuilder::Label("ChooseMount", &object->transform(), "Tap a mount point")->gameObject();
    tab->accessoryItemViewTemplate = &BuildItem;
    return tab;
}

// Unlike the accessory tabs, this one has no holder: the component's own panel is the whole tab.
// The filter lists the picture extensions offered when a livery file is picked.
LiverySubMenu* BuildLiveryTab(engine::Transform* tabs, GarageMenu* garage) {
    engine::GameObject* object = UiBuilder::Panel(MenuNames::LiverySubMenu, tabs, false);
    engine::Transform* at = &object->transform();
    auto* tab = object->AddComponent<LiverySubMenu>();
    tab->MenuId = MenuNames::LiverySubMenu;
    tab->garageMenu = garage;
    tab->fileBrowserFilters = {{"Pictures", {".png", ".jpg", ".jpeg"}}};
    tab->choosenLiveryPath = UiBuilder::Label("LiveryPath", at, "");
    tab->pickButton = UiBuilder::Button("PickLivery", at, "Pick Livery");
    tab->resetButton = UiBuilder::Button("ResetLivery", at, "Reset Livery");
    tab->applyButton = UiBuilder::Button("ApplyLivery", at, "Apply Livery");
    tab->cancelButton = UiBuilder::Button("CancelLivery", at, "Cancel Livery");
    tab->resolutionToggle = UiBuilder::Toggle("HighResolution", at, "High Resolution");
    return tab;
}

// Builds a row of widgets per horn slot and one Apply and Cancel pair for the whole tab. The audio
// source sits on the tab's own object.
HornSubMenu* BuildHornTab(engine::Transform* tabs, GarageMenu* garage) {
    engine::GameObject* object = UiBuilder::Panel("HornSubMenu", tabs, false);
    engine::Transform* at = &object->transform();
    auto* tab = object->AddComponent<HornSubMenu>();
    tab->MenuId = "HornSubMenu";
    tab->garageMenu = garage;
    tab->fileBrowserFilters = {{"Sounds", {".wav", ".flac", ".ogg", ".mp3"}}};
    tab->source = object->AddComponent<engine::AudioSource>();
    for (int slot = 0; slot < kHornRows; ++slot) {
        // Slot 0 becomes "1", giving Horn1, HornPath1, PickHorn1 and ResetHorn1. Rows are appended
        // in slot order, so a row's index is its number less one.
        const std::string n = std::to_string(slot + 1);
        CustomHornMenu row;
        row.hornButton = UiBuilder::Button("Horn" + n, at, "Horn " + n);
        row.pathText = UiBuilder::Label("HornPath" + n, at, "");
        row.pickButton = UiBuilder::Button("PickHorn" + n, at, "Pick Horn " + n);
        row.resetButton = UiBuilder::Button("ResetHorn" + n, at, "Reset Horn " + n);
        tab->customHornMenu.push_back(std::move(row));
    }
    tab->applyButton = UiBuilder::Button("ApplyHorns", at, "Apply Horns");
    tab->cancelButton = UiBuilder::Button("CancelHorns", at, "Cancel Horns");
    return tab;
}

// Serves sub menus that need no more than a title and an id. Tab must be a component with a
// MenuId, and BuildGarage also needs it to convert to GarageSubMenu for its list of tabs.
template <class Tab>
Tab* BuildPlainTab(engine::Transform* tabs, const char* id, const char* label) {
    engine::GameObject* object = UiBuilder::Panel(id, tabs, false);
    UiBuilder::Label("Title", &object->transform(), label);
    auto* tab = object->AddComponent<Tab>();
    tab->MenuId = id;
    return tab;
}

// Adds the three customising windows. As with the cart, the components go on the garage page and
// their closed panels beneath it, so a window's component does not depend on its panel being open.
void BuildWindows(engine::GameObject& garage) {
    engine::GameObject* colorPanel = UiBuilder::Panel("CustomColorWindow", &garage.transform(), false);
    auto* color = garage.AddComponent<CustomColorWindow>();
    color->panel = colorPanel;
    color->submitButton = UiBuilder::Button("SubmitColor", &colorPanel->transform(), "Save Colour");
    color->closeButton = UiBuilder::Button("CloseColor", &colorPanel->transform(), "Close Colour");
    engine::GameObject* textPanel = UiBuilder::Panel("CustomTextWindow", &garage.transform(), false);
    auto* text = garage.AddComponent<CustomTextWindow>();
    text->panel = textPanel;
    text->submitButton = UiBuilder::Button("SubmitText", &textPanel->transform(), "Save Text");
    text->closeButton = UiBuilder::Button("CloseText", &textPanel->transform(), "Close Text");
    engine::GameObject* strobePanel = UiBuilder::Panel("CustomStrobeColorWindow", &garage.transform(), false);
    engine::Transform* at = &strobePanel->transform();
    // Built before its component wakes, which binds the slot buttons.
    std::array<StrobeColorUI, 3> slots;
    // Both arrays share the slot index: entry 0 holds the widgets named with 1, entry 2 those
    // named with 3. Keep them in step, as they are handed to the window as parallel arrays.
    std::array<engine::Ref<engine::GameObject>, 3> indicators;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        auto& slot = slots[static_cast<std::size_t>(i)];
        slot.slotButton = UiBuilder::Button("StrobeSlot" + n, at, "Strobe Colour " + n);
        slot.selectedIndicator = UiBuilder::Panel("StrobeSlotChosen" + n, at, false);
        slot.colorPicker = UiBuilder::Panel("StrobePicker" + n, at, false);
        indicators[static_cast<std::size_t>(i)] = UiBuilder::Panel("StrobeColour" + n, at, false);
    }
    engine::Button* submit = UiBuilder::Button("SubmitStrobe", at, "Save Strobe Colours");
    engine::Button* close = UiBuilder::Button("CloseStrobe", at, "Close Strobe Colours");
    auto* strobe = garage.AddComponent<CustomStrobeColorWindow>();
    strobe->panel = strobePanel;
    strobe->submitButton = submit;
    strobe->closeButton = close;
    strobe->strobeColorUI = slots;
    strobe->colorIndicator = indicators;
}

// Assembles the garage from the inside out: chooser, page, cart, sub menus, then the tab bar that
// ties them together. The page pointer goes to the accessory, livery and horn tabs and the cart
// pointer to the accessory tabs, so both must exist before the list of tabs is built.
MenuController* BuildGarage(engine::Transform* parent) {
    engine::GameObject* root = UiBuilder::Panel(MenuNames::GarageMenu, parent, false);
    engine::Transform* at = &root->transform();
    UiBuilder::Label("Title", at, "Garage");
    engine::GameObject* chooserObject = UiBuilder::Panel("ChooseBus", at);
    // On the page's own object ahead of the page: it is enabled (and forgets its bus) before the
    // page hands it the owned buses.
    auto* chooser = root->AddComponent<ChooseBus>();
    chooser->BusIdText = UiBuilder::Label("BusName", &chooserObject->transform(), "");
    engine::Button* previous = UiBuilder::Button("PreviousBus", &chooserObject->transform(), "Previous Bus");
    engine::Button* next = UiBuilder::Button("NextBus", &chooserObject->transform(), "Next Bus");
    chooser->ChooseBusButtons = {&previous->gameObject(), &next->gameObject()};
    engine::Ref<ChooseBus> bound(chooser);
    previous->onClick.AddListener([bound] { if (bound) bound->Down(); });
    next->onClick.AddListener([bound] { if (bound) bound->Up(); });

    auto* page = root->AddComponent<GarageMenu>();
    page->MenuId = MenuNames::GarageMenu;
    page->ChooseBusMenu = chooser;
    page->_SelectButton = UiBuilder::Button("SelectButton", at, "Select");
    page->_SelectedButton = UiBuilder::Button("SelectedButton", at, "Selected");
    page->_ModVehicleLabel = UiBuilder::Panel("ModVehicleLabel", at, false);
    // The bar is created empty; the loop over the entries below adds its buttons. Its canvas group
    // lets the page treat the whole bar as one.
    engine::GameObject* bar = UiBuilder::Panel("TabButtons", at);
    page->_TabButtons = bar->AddComponent<engine::CanvasGroup>();

    Cart* cart = BuildCart(*root);
    // The handler keeps its own copy of the panel reference, taken now, so giving the cart another
    // popup later would not change what this button opens.
    UiBuilder::Button("OpenCart", at, "Open Cart")->onClick.AddListener([panel = cart->cartPopup] {
        if (panel) panel->SetActive(true);
    });
    engine::GameObject* tabsObject = UiBuilder::Panel("Tabs", at);
    engine::Transform* tabsAt = &tabsObject->transform();
    // Pairs a button label with its sub menu. A braced list is evaluated from left to right, so
    // the panels are created in this order, and the loop below adds the buttons in the same order.
    // The two accessory tabs share one cart but no type: 0, 1 and 2 against 3, 4 and 17.
    std::vector<std::pair<const char*, GarageSubMenu*>> entries = {
        {"Accessories", BuildAccessoryTab(tabsAt, "AccessorySubMenu", {0, 1, 2}, cart, page)},
        {"Wheels", BuildAccessoryTab(tabsAt, "WheelAccessorySubMenu", {3, 4, 17}, cart, page)},
        {"Bus", BuildPlainTab<BusSelectionSubMenu>(tabsAt, "BusSelectionSubMenu", "Bus")},
        {"Performance", BuildPlainTab<PerformanceSubMenu>(tabsAt, "PerformanceSubMenu", "Performance")},
        {"Livery", BuildLiveryTab(tabsAt, page)},
        {"Horn", BuildHornTab(tabsAt, page)},
    };
    auto* tabs = root->AddComponent<GarageTabs>();
    for (auto& [label, subMenu] : entries) {
        engine::Button* button = UiBuilder::Button(std::string(label) + "Tab", &bar->transform(), label);
        // Links both ways: the tab bar learns its button and sub menu, and the sub menu learns the
        // bar. A new entry in the list gets its button, named for example "WheelsTab", and both
        // links from this loop.
        tabs->tabs.push_back({button, subMenu, true});
        subMenu->tabHandler = tabs;
    }
    // Closes the circle: the accessory tabs were built with the cart, and the cart can learn of
    // the tab bar now that it exists.
    cart->garageTabs = tabs;
    BuildWindows(*root);
    return page;
}

}  // namespace

// Returns the pages in the fixed order shop, garage, file browser. The browser is a page of its
// own beside the other two, not a child of the garage, and the parent given here holds all three.
std::vector<MenuController*> GaragePages::Build(engine::Transform* parent) {
    MenuController* shop = BuildShop(parent);
    MenuController* garage = BuildGarage(parent);
    engine::GameObject* browser = UiBuilder::Panel(MenuNames::FileBrowser, parent, false);
    auto* browserPage = browser->AddComponent<FileBrowserMenu>();
    browserPage->MenuId = MenuNames::FileBrowser;
    return {shop, garage, browserPage};
}
