/*
 * Follows purchase ids from the player's record to the parts fitted on a bus. An id such as
 * "A2-RT1I0" names an accessory and, after the last separator, the container it goes into. The
 * tests build a bus, store a record, call SetBusAccessories and then inspect the containers.
 * Colours, texts and strobes are applied in the same call, from records if given and otherwise
 * from defaults. A completed call raises OnAccessoriesLoaded, which the fixture counts.
 */
#include "game/garage/VehicleAccessoryController.hpp"

#include <gtest/gtest.h>

#include "engine/render/Renderer.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/ui/TextMesh.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/Player.hpp"
#include "tests/game/garage/GarageFixture.hpp"

namespace {

class VehicleAccessoryControllerTest : public GarageFixture {
protected:
    VehicleAccessoryControllerTest() {
        // The listener captures this, so the destructor must remove it under the same identity;
        // otherwise a later event would call into a destroyed fixture.
        EventManager::AddListener<GameplayEvent::OnAccessoriesLoaded>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::OnAccessoriesLoaded&) { ++loaded; });
    }
    ~VehicleAccessoryControllerTest() override {
        EventManager::RemoveListener<GameplayEvent::OnAccessoriesLoaded>(ListenerIdentity::Of(this));
    }

    /// The player's record of G1 with these purchase ids.
    void Buy(std::vector<std::string> purchaseIDs) {
        // The whole record is replaced, so ids from an earlier call do not linger.
        controller->player->busAccessory = std::make_shared<BusAccessoryData>();
        controller->player->busAccessory->AddBusAccessoryModel({"G1", std::move(purchaseIDs)});
    }

    // The container must hold an accessory with a child named "Tinted" that has a renderer, since
    // nothing is checked on the way.
    static engine::Color Tint(AccessoryContainer& container) {
        auto* renderer = container.spawnedAccessoryObject->transform().Find("Tinted")->gameObject().GetComponent<engine::MeshRenderer>();
        return renderer->material()->color();
    }

    int loaded = 0;
};

TEST_F(VehicleAccessoryControllerTest, PurchaseIdsFillTheirContainersAndTheRestGetTheBusDefaults) {
    // An empty string in the expected list means nothing is fitted. In the first row the purchases
    // put A2 in RT1I0 and C1 in RT2I0, and RT3I0, which no purchase names, gets its default C1.
    struct Case {
        const char* name;
        std::vector<std::string> purchases;
        std::vector<std::string> expected;  // fitted in RT1I0 .. RT5I0
        bool noRecord = false;
    } cases[] = {
        {"two purchases", {"A2-RT1I0", "C1-RT2I0"}, {"A2", "C1", "C1", "", ""}},
        {"first of two for one container wins", {"A2-RT1I0", "A1-RT1I0"}, {"A2", "", "C1", "", ""}},
        {"record without purchases", {}, {"A1", "", "C1", "", ""}},
        {"no record at all", {}, {"A1", "", "C1", "", ""}, true},
        // Malformed or unknown ids: the container keeps what it held (here: nothing).
        {"unknown accessory", {"ZZ-RT1I0"}, {"", "", "C1", "", ""}},
        {"no accessory id", {"-RT1I0"}, {"", "", "C1", "", ""}},
        {"accessory without template", {"NT-RT1I0"}, {"", "", "C1", "", ""}},
        {"no separator names no container", {"A2"}, {"A1", "", "C1", "", ""}},
        {"extra pieces: the last names the container", {"A2-X-RT2I0"}, {"A1", "A2", "C1", "", ""}},
        {"unknown container", {"A2-RT9I0"}, {"A1", "", "C1", "", ""}},
        {"empty text", {""}, {"A1", "", "C1", "", ""}},
    };
    // A purchase that names a container blocks its default even if the accessory cannot be fitted:
    // "ZZ-RT1I0" leaves RT1I0 empty. "A2" names no container, so RT1I0 still gets its default A1.
    for (const auto& c : cases) {
        engine::GameObject* bus = MakeBus("G1");
        // The record is dropped first, so the case without one really runs on null and not on the
        // previous case's purchases.
        controller->player->busAccessory.reset();
        if (!c.noRecord) Buy(c.purchases);
        const int before = loaded;
        bus->GetComponentInChildren<VehicleAccessoryController>()->SetBusAccessories();
        std::vector<std::string> fitted;
        for (const char* id : {"RT1I0", "RT2I0", "RT3I0", "RT4I0", "RT5I0"}) fitted.push_back(Fitted(*bus, id));
        EXPECT_EQ(fitted, c.expected) << c.name;
        // One event is due per call, with or without a record and even when ids are malformed.
        EXPECT_EQ(loaded, before + 1) << c.name;
        engine::DestroyImmediate(bus);
    }
    // The count runs over all cases: "ZZ-RT1I0" and "-RT1I0" each log once. NT is a known
    // accessory that lacks its template, so it logs the other message.
    EXPECT_EQ(CountLogged("NO ACCESSORY FOUND"), 2) << "unknown and no accessory id";
    EXPECT_TRUE(Logged("No accessory template TestAccessory/Absent for NT"));
}

TEST_F(VehicleAccessoryControllerTest, ColoursTextsAndStrobesComeFromTheRecordsElseFromTheCatalogue) {
    Buy({"C1-RT1I0", "L1-RT2I0", "S1-RT3I0"});
    // The records are keyed by the full purchase id, container included, not by the accessory
    // alone.
    BusAccessoryColor colors{"G1", {{"C1-RT1I0", {1, 0, 0, 1}}}};
    BusAccessoryText texts{"G1", {{"L1-RT2I0", "MY BUS", {0, 0, 1, 1}}}};
    BusStrobeColor strobes{"G1", {{"S1-RT3I0", {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}}};
    engine::GameObject* bus = MakeBus("G1");
    auto* accessories = bus->GetComponentInChildren<VehicleAccessoryController>();
    accessories->SetBusAccessories(controller->player->busAccessory->GetBusAccessoryModel("G1"), &colors, &texts,
                                   &strobes);

    AccessoryContainer& coloured = *Container(*bus, "RT1I0");
    EXPECT_EQ(Tint(coloured), (engine::Color{1, 0, 0, 1}));
    ASSERT_EQ(coloured.spawnedAccessoryRenderers->size(), 1u) << "only the active tagged part takes colour";
    AccessoryContainer& lettered = *Container(*bus, "RT2I0");
    EXPECT_EQ(lettered.spawnedAccessoryTextMesh->text(), "MY BUS");
    EXPECT_EQ(lettered.spawnedAccessoryTextMesh->color(), (engine::Color{0, 0, 1, 1}));
    // Text and colour come from separate records, so a custom text does not bring a custom tint
    // with it.
    EXPECT_EQ(Tint(lettered), (engine::Color{1, 1, 1, 1})) << "no custom colour: the catalogue's default";
    Strobe* strobe = Container(*bus, "RT3I0")->spawnedAccessoryObject->GetComponent<Strobe>();
    EXPECT_EQ(strobe->GetGroup()->color2, (engine::Color{0, 1, 0, 1}));

    // Refitting the same accessories keeps the instances; only the looks are set again.
    engine::GameObject* instance = coloured.spawnedAccessoryObject.get();
    // Null records stand for "no customisation", so each look must return to its default instead
    // of keeping the last custom value.
    accessories->SetBusAccessories(controller->player->busAccessory->GetBusAccessoryModel("G1"), nullptr, nullptr,
                                   nullptr);
    EXPECT_EQ(coloured.spawnedAccessoryObject.get(), instance);
    EXPECT_EQ(Tint(coloured), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(lettered.spawnedAccessoryTextMesh->text(), "DEFAULT");
    // This pointer was taken before the refit and is still usable because the instance was kept.
    EXPECT_EQ(strobe->GetGroup()->color1, (engine::Color{1, 0.6f, 0, 1})) << "the strobe's own preset";

    // The recolour reached only this bus's own material copies.
    engine::GameObject* other = MakeBus("G1");
    // The second bus is painted red while the first stays grey; a shared material would turn both
    // red.
    other->GetComponentInChildren<VehicleAccessoryController>()->SetBusAccessories(
        controller->player->busAccessory->GetBusAccessoryModel("G1"), &colors, nullptr, nullptr);
    EXPECT_EQ(Tint(coloured), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(VehicleAccessoryControllerTest, AnEmptiedContainerNeitherColoursNorRecordsAndIgnoresOtherAccessories) {
    engine::GameObject* bus = MakeBus("G1");
    bus->GetComponentInChildren<VehicleAccessoryController>()->SetDefaultBusAccessories();
    AccessoryContainer& container = *Container(*bus, "RT1I0");
    // This accessory is not the fitted one, so asking to destroy it must leave A1 in place.
    const Accessory other = *controller->database->accessoryList.GetAccessory("A2");
    container.DestroyAccessory(&other);
    EXPECT_EQ(Fitted(*bus, "RT1I0"), "A1");
    container.DestroyAccessory(container.SpawnedAccessory());
    EXPECT_EQ(Fitted(*bus, "RT1I0"), "");
    // The removed accessory stays available as the previous one after the container is emptied.
    EXPECT_EQ(container.PreviousAccessory()->id, "A1");
    container.SetColor({0, 0, 1, 1});
    // With nothing fitted, the colour is not even remembered, so it cannot appear on the next
    // accessory.
    EXPECT_EQ(container.spawnAccessoryMaterialColor, (engine::Color{1, 1, 1, 1}));
    EXPECT_FALSE(container.spawnedAccessoryRenderers.has_value());
}

TEST_F(VehicleAccessoryControllerTest, UnknownBusChangesNothingAndRaisesNothing) {
    engine::GameObject* bus = MakeBus("G1");
    auto* accessories = bus->GetComponentInChildren<VehicleAccessoryController>();
    // Both the component's id and the player's selected id are made unknown, so neither can lead
    // back to G1's data.
    accessories->busID = "NOPE";
    controller->player->selectedBusID = "NOPE";
    accessories->SetBusAccessories();
    EXPECT_EQ(Fitted(*bus, "RT1I0"), "");
    // This differs from a known bus without a record, which gets its defaults and raises the
    // event.
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(Logged("No bus data with id:NOPE"));
}

TEST_F(VehicleAccessoryControllerTest, WideRimsHideTheTyrePartsAndFittedTyresBecomeTheWheels) {
    engine::GameObject* bus = MakeBus("G1");
    auto* vehicle = bus->AddComponent<engine::VehicleController>();
    vehicle->wheels.resize(1);  // fewer physics wheels than references: the extra one drives nothing
    auto* wheels = bus->AddComponent<WheelRegistration>();
    // Each wheel pairs a part of the tyre mount with a part of the rim mount: FL uses number 0 of
    // RT4I0 and RT5I0, FR number 1.
    wheels->wheelContainers = {{"FL", "RT4I0", 0, "RT5I0", 0}, {"FR", "RT4I0", 1, "RT5I0", 1}};
    auto* accessories = bus->GetComponentInChildren<VehicleAccessoryController>();

    Buy({"TY-RT4I0", "RW-RT5I0"});
    accessories->SetBusAccessories();
    AccessoryContainer& tyres = *Container(*bus, "RT4I0");
    engine::GameObject* tyre0 = tyres.spawnedAccessoryObject->transform().Find("Tyre0") ? &tyres.spawnedAccessoryObject->transform().Find("Tyre0")->gameObject() : nullptr;
    ASSERT_NE(tyre0, nullptr);
    EXPECT_FALSE(tyre0->transform().Find("Cap")->gameObject().activeSelf()) << "wide rim hides the caps";
    EXPECT_EQ(vehicle->wheels[0].wheelTransform.get(), &tyre0->transform());
    // Fitting moves the rim under the tyre, which is the transform that the physics wheel drives.
    EXPECT_NE(tyre0->transform().Find("Rim0"), nullptr) << "the rim turns with its tyre";

    // Only the rim changes. The tyre accessory is the same, so its instance is kept and tyre0
    // stays valid.
    Buy({"TY-RT4I0", "R1-RT5I0"});
    accessories->SetBusAccessories();
    EXPECT_TRUE(tyre0->transform().Find("Cap")->gameObject().activeSelf()) << "a normal rim shows them";
    Container(*bus, "RT5I0")->DestroyAccessory(Container(*bus, "RT5I0")->SpawnedAccessory());
    EXPECT_TRUE(tyre0->transform().Find("Cap")->gameObject().activeSelf()) << "an empty rim mount changes nothing";
}

TEST(VehicleAccessoryList, NewIdsCountTheAccessoriesOfTheTypeByPositionInTheTypeList) {
    VehicleAccessoryList list;
    // The argument is a position, not a type id: position 3 holds {7, "P"}, which gives the prefix
    // P. There is no position 9, so that call returns an empty string.
    list.typeIDList = {{0, "A"}, {1, "B"}, {2, "C"}, {7, "P"}};
    for (int i = 0; i < 4; ++i) list.accessoryList.push_back(Accessory{.id = "x", .type = 3});
    list.accessoryList.push_back(Accessory{.id = "y", .type = 7});
    EXPECT_EQ(list.GenerateIDByType(3), "P3");
    EXPECT_EQ(list.GenerateIDByType(9), "");
}

TEST_F(VehicleAccessoryControllerTest, ContainerIdsFollowTheScheme) {
    engine::GameObject* object = engine::GameObject::Create("Mount");
    auto* container = object->AddComponent<AccessoryContainer>();
    container->typeIndex = "2";
    // The id is built from the fields at the time of this call, so it must be called again after
    // they change.
    container->GenerateID();
    EXPECT_EQ(container->ID, "RT2I0");
    container->tier = AccessoryContainer::Tier::Level;
    container->parentType = "4";
    container->typeIndex = "7";
    container->instance = 1;
    container->GenerateID();
    // At Level tier the parent type comes first: L4 from the parent, T7 from the type index and I1
    // from the instance.
    EXPECT_EQ(container->ID, "L4T7I1");
}

}  // namespace
