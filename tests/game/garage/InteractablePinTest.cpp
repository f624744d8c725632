/*
 * Exercises the pins a player taps on the preview bus, mostly through EventManager events and
 * without a real menu. A tab event decides which pins show, a tap or MenuPin event makes one the
 * previous pin, and accessory events affect the editing and level pins. Further tests check the
 * fade by view angle and a real touch sent through a camera. Since listeners register themselves
 * while pins are shown, the order of the events matters throughout.
 */
#include "game/garage/InteractablePin.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.hpp"
#include "game/core/EventManager.hpp"
#include "game/garage/InteractableEditPins.hpp"
#include "game/garage/PinObjectRaycaster.hpp"
#include "tests/game/garage/GarageFixture.hpp"

namespace {

// Holds a G1 preview with its default accessories fitted and records two outgoing events: whether
// the colour window is open and which purchases had their view toggled.
class InteractablePinTest : public GarageFixture {
protected:
    InteractablePinTest() {
        bus = MakeBus("G1");
        // Fits A1 on RT1I0 and C1 on RT3I0 from the catalogue's defaults. The editing and level
        // tests rely on these two being there.
        bus->GetComponentInChildren<VehicleAccessoryController>()->SetDefaultBusAccessories();
        for (auto* pin : bus->GetComponentsInChildren<InteractablePin>()) pins.push_back(pin);
        // The listeners capture this, so the destructor removes both; an event sent later would
        // otherwise reach a dead fixture.
        EventManager::AddListener<UIEvent::ColorPin>(ListenerIdentity::Of(this), [this](const UIEvent::ColorPin& m) {
            windowOpen = m.open;
        });
        EventManager::AddListener<UIEvent::OnItemViewToggled>(
            ListenerIdentity::Of(this), [this](const UIEvent::OnItemViewToggled& m) { toggled.push_back(m.purchaseID); });
        // Runs one frame so that the new components are started before a test sends them events.
        Step();
    }
    ~InteractablePinTest() override {
        EventManager::RemoveListener<UIEvent::ColorPin>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<UIEvent::OnItemViewToggled>(ListenerIdentity::Of(this));
    }

    // Stands in for the menu opening or closing a tab. The types are the accessory types that the
    // tab lists, and rootOnly keeps pins of level mounts hidden.
    static void OpenTab(std::vector<int> types, bool open, bool rootOnly = false) {
        EventManager::TriggerEvent(UIEvent::OnAccessoryTabOpened(std::move(types), open, rootOnly));
    }

    engine::GameObject* bus = nullptr;
    std::vector<InteractablePin*> pins;  // on RT1I0 (type 0) and RT2I0 (type 1)
    bool windowOpen = false;
    std::vector<std::string> toggled;
};

// The alpha drops in steps at 22.5, 45 and 67.5 degrees, and the cases sit just beside these
// edges. For example 22.4 degrees gives 1 and 22.6 gives 0.75. The pin stays tappable down to
// alpha 0.5 and stops at 0.
TEST(PinFade, AlphaFallsByBandsOfTheViewAngle) {
    const engine::Vector3 d{0, 0, 1};
    struct Case {
        float degrees, alpha;
        bool interactable;
    } cases[] = {{0, 1, true},       {22.4f, 1, true},    {22.6f, 0.75f, true}, {44.9f, 0.75f, true},
                 {45.1f, 0.5f, true}, {67.4f, 0.5f, true}, {67.6f, 0, false},    {180, 0, false}};
    for (const auto& c : cases) {
        // The pin's face looks back along -f: f at angle a from -d.
        const float r = c.degrees * 3.14159265f / 180.0f;
        // With d along +z, this f lies exactly c.degrees away from -d: 0 degrees gives (0, 0, -1),
        // facing the viewer, and 180 gives (0, 0, 1), facing away.
        const engine::Vector3 f{std::sin(r), 0.0f, -std::cos(r)};
        // Starts with the opposite of the expected value, so the check fails if AlphaFor leaves
        // its output untouched.
        bool interactable = !c.interactable;
        EXPECT_FLOAT_EQ(pinfade::AlphaFor(d, f, interactable), c.alpha) << c.degrees;
        EXPECT_EQ(interactable, c.interactable) << c.degrees;
    }
    bool interactable = false;
    EXPECT_EQ(pinfade::AlphaFor({0, 0, 0}, {0, 0, 1}, interactable), 1.0f) << "no direction: angle 0";
}

// Follows two pins through opening, tapping and closing. The tapped pin hides and is remembered as
// the previous one, and it returns when another is tapped.
TEST_F(InteractablePinTest, TabsShowPinsOfTheirTypesAndTapsSwapThePreviousPin) {
    ASSERT_EQ(pins.size(), 2u);
    InteractablePin& a = *pins[0];
    InteractablePin& b = *pins[1];
    EXPECT_FALSE(a.interactable) << "hidden until a tab shows it";
    // Pin b is shown by this opening and again by the next, while a is shown by the next one
    // alone. The listener counts at the end of the test depend on that difference.
    OpenTab({1}, true);
    EXPECT_FALSE(a.interactable) << "type 0 is not among the tab's types";
    EXPECT_TRUE(b.interactable);
    OpenTab({0, 1}, true);
    EXPECT_TRUE(a.interactable);
    a.OnInteracted();
    EXPECT_TRUE(a.isPreviousPin);
    EXPECT_FALSE(a.spriteRenderer->enabled());
    b.OnInteracted();
    EXPECT_TRUE(a.interactable) << "A comes back when B is tapped";
    EXPECT_FALSE(b.interactable);
    OpenTab({0, 1}, false);
    EXPECT_FALSE(a.interactable);
    EXPECT_FALSE(b.isPreviousPin) << "closing forgets the previous pin";
    // B was shown by two openings, so it listens twice; each closing drops one registration.
    EventManager::TriggerEvent(UIEvent::MenuPin(&b));
    EXPECT_TRUE(b.isPreviousPin);
    OpenTab({0, 1}, false);
    // The second closing has used up b's last registration and a lost its own at the first, so
    // this event must go unheard.
    EventManager::TriggerEvent(UIEvent::MenuPin(&a));
    EXPECT_FALSE(a.isPreviousPin) << "no tap listener is left";
}

TEST_F(InteractablePinTest, PinsOnASideTurnedAwayFadeAndIgnoreTaps) {
    InteractablePin& a = *pins[0];
    OpenTab({0}, true);
    // Front pin facing the viewer: its forward points back along -z.
    a.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    Step();
    EXPECT_FLOAT_EQ(a.spriteRenderer->color.a, 1.0f);
    // Turned by 90 degrees the pin is seen edge-on. That is past the 67.5 degree edge, so the
    // alpha is 0 and taps are refused.
    a.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Step();
    EXPECT_FLOAT_EQ(a.spriteRenderer->color.a, 0.0f);
    EXPECT_FALSE(a.interactable);
    int taps = 0;
    // Counts taps by listening to the event a tap sends. The listener refers to a local variable
    // and is removed before the test ends.
    EventManager::AddListener<UIEvent::MenuPin>(ListenerIdentity::Of(&taps), [&taps](const UIEvent::MenuPin&) { ++taps; });
    a.OnInteracted();
    EventManager::RemoveListener<UIEvent::MenuPin>(ListenerIdentity::Of(&taps));
    EXPECT_EQ(taps, 0);
}

// The editing pin belongs to an accessory and not to a mount. It appears when the tapped mount
// holds an accessory from its accID list, and its window closes when that accessory is deselected.
TEST_F(InteractablePinTest, AnEditingPinFollowsItsMountPointAndOpensAndClosesItsWindow) {
    AccessoryContainer* visor = Container(*bus, "RT3I0");  // holds C1
    engine::GameObject* pinObject = engine::GameObject::Create("ColorPin", &visor->transform());
    pinObject->AddComponent<engine::SpriteRenderer>();
    auto* colorPin = pinObject->AddComponent<InteractableColorPin>();
    colorPin->accID = {"C1"};
    colorPin->container = visor;
    // The template puts pins on RT1I0 and RT2I0 alone, so RT3I0 needs one made here. It serves as
    // the sender named in the MenuPin event.
    engine::GameObject* mountPinObject = engine::GameObject::Create("Pin", &visor->transform());
    auto* mountPin = mountPinObject->AddComponent<InteractablePin>();
    mountPin->container = visor;
    OpenTab({1}, true);
    EventManager::TriggerEvent(UIEvent::MenuPin(mountPin));
    EXPECT_TRUE(colorPin->interactable) << "the tapped mount point holds one of its accessories";
    colorPin->OnInteracted();
    EXPECT_TRUE(windowOpen);
    EXPECT_FALSE(colorPin->interactable);
    // The false marks a deselection of C1 on this very mount, which is the pair the editing pin
    // watches.
    EventManager::TriggerEvent(UIEvent::OnAccessorySelected("C1", visor, false));
    EXPECT_FALSE(windowOpen) << "deselecting its accessory closes the window";
    EventManager::TriggerEvent(UIEvent::MenuPin(pins[0]));
    EXPECT_FALSE(colorPin->interactable) << "another mount point was tapped";
}

// A level mount sits on an accessory instead of on the bus, so its pin makes sense just while that
// parent accessory is on the tapped root mount.
TEST_F(InteractablePinTest, LevelPinsShowOnlyUnderTheirParentAccessoryAndHideWhenTheTabCloses) {
    AccessoryContainer* root = Container(*bus, "RT1I0");  // holds A1
    engine::GameObject* levelObject = engine::GameObject::Create("Level", &root->transform());
    auto* level = levelObject->AddComponent<AccessoryContainer>();
    level->tier = AccessoryContainer::Tier::Level;
    // The level is tied to its parent twice, by the root container and by the id of the accessory
    // fitted there. A1 is what the defaults put on RT1I0.
    level->parentContainer = root;
    level->parentAccID = "A1";
    level->ID = "L0T6I0";
    engine::GameObject* pinObject = engine::GameObject::Create("LevelPin", &levelObject->transform());
    pinObject->AddComponent<engine::SpriteRenderer>();
    auto* pin = pinObject->AddComponent<InteractablePin>();
    pin->container = level;

    OpenTab({0}, true, true);
    EXPECT_FALSE(pin->interactable) << "a root-only tab shows root pins only";
    pins[0]->OnInteracted();
    EXPECT_TRUE(pin->interactable) << "the tapped root mount holds the level's parent accessory";
    // Deselecting the parent hides the pin. No toggle event follows yet, because there is no
    // fitted accessory whose view could change.
    EventManager::TriggerEvent(UIEvent::OnAccessorySelected("A1", root, false));
    EXPECT_FALSE(pin->interactable);
    EXPECT_TRUE(toggled.empty()) << "nothing fitted in the level mount";
    level->SpawnAccessory(*controller->database->accessoryList.GetAccessory("A2"));
    EventManager::TriggerEvent(UIEvent::OnAccessorySelected("A1", root, true));
    // A purchase id is the accessory id, a dash and the container id, the same form as "A1-RT1I0"
    // in the catalogue's defaults.
    EXPECT_EQ(toggled, (std::vector<std::string>{"A2-L0T6I0"}));
    OpenTab({0}, false, true);
    EXPECT_FALSE(pin->interactable) << "a closing tab hides level pins too";
}

// Covers the whole way from a finger on the screen to the pin's tapped state, where the other
// tests call OnInteracted or send the event themselves.
TEST_F(InteractablePinTest, ATouchTapsThePinUnderItThroughTheCamera) {
    engine::GameObject* cameraObject = engine::GameObject::Create("GarageCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* raycaster = cameraObject->AddComponent<PinObjectRaycaster>();
    EXPECT_EQ(raycaster->cam.get(), camera);
    InteractablePin& a = *pins[0];
    // Detached from the bus, the pin's local rotation is also its world rotation, so the values
    // below do not depend on the mount.
    a.transform().SetParent(nullptr);
    a.transform().SetPosition({0.0f, 0.0f, 0.0f});
    // The camera stands at z = -10, so the half turn makes the pin face it and keeps it from
    // fading out.
    a.transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    OpenTab({0}, true);
    Step(2);
    // The touch point is computed from the camera, so the test does not depend on the size of the
    // screen.
    const engine::Vector3 screen = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    // This first touch misses, which shows that a touch elsewhere on the screen does not trigger
    // the pin.
    Keys().TouchAt(1, {screen.x + 200.0f, screen.y});  // beside the pin
    Step();
    EXPECT_FALSE(a.isPreviousPin);
    Keys().LiftTouch(1);
    Step(2);
    Keys().TouchAt(2, {screen.x, screen.y});
    Step();
    EXPECT_TRUE(a.isPreviousPin) << "the tapped pin hid itself";
    Step(3);  // a finger held down taps once
    Keys().LiftTouch(2);
    Step();
    EXPECT_TRUE(a.isPreviousPin);
}

}  // namespace
