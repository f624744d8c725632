/*
 * Checks the way of vehicle data from bytes or a file into VehicleData and on into the parts of a
 * model. The builders at the top write streams record by record with PlatformStream, where records
 * refer to one another by number and 0 stands for none. The main test loads such streams, lets
 * Assemble type the objects of a small model and apply the loaded groups, and hands both to a
 * check. Another test takes collected parts through ByteSeriliazer and a file and back. The rest
 * fix the failure rule: a source that is not there gives null, while unreadable bytes or a foreign
 * root give a record with three empty maps.
 */
#include "game/garage/mod/VehicleData.hpp"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/garage/mod/PointVehicleParts.hpp"
#include "game/garage/mod/SurfaceVehicleParts.hpp"
#include "game/garage/mod/TransformAnimatedVehiclePart.hpp"
#include "game/garage/mod/WheelVehiclePart.hpp"
#include "tests/game/garage/mod/PlatformStream.hpp"
#include "tests/support/EngineFixture.hpp"

using engine::Vector3;
using mod_test::kClass;
using mod_test::kPrimitive;
using mod_test::kString;
using mod_test::MemberDecl;
using mod_test::Ours;
using mod_test::PlatformStream;
using Type = VehiclePart::PartType;

namespace {

// Value type names for the maps. Map, Pairs and Pair take the same name for one map, so its
// records agree on the type of the values.
const std::string kPartType = Ours("VehiclePart+PartType");
const std::string kGroup = Ours("EditableFieldGroup");
const std::string kText = mod_test::Core("System.String");
const std::string kFloat = mod_test::Core("System.Single");
const std::string kBool = mod_test::Core("System.Boolean");
const std::string kVector = Ours("ByteSeriliazer+Vector");
const std::string kGroupArray = Ours("EditableFieldGroup[]");

// What Pair is told about its value, one declaration for each type name above: whether it is a
// class, a string or a primitive, and which. The first field is a member's name, as "busId" in
// OtherRoot, and stays empty here.
const MemberDecl kPartTypeValue{"", kClass, 0, "VehiclePart+PartType"};
const MemberDecl kGroupValue{"", kClass, 0, "EditableFieldGroup"};
const MemberDecl kTextValue{"", kString, 0, {}};
const MemberDecl kFloatValue{"", kPrimitive, mod_test::kSingle, {}};
const MemberDecl kBoolValue{"", kPrimitive, mod_test::kBoolean, {}};
const MemberDecl kVectorValue{"", kClass, 0, "ByteSeriliazer+Vector"};
const MemberDecl kGroupArrayValue{"", kClass, 0, "EditableFieldGroup[]"};

// Two wheels that share one group object (the second pair refers to it), their names in the second map
// as references to the strings of the first, one comparer object for all maps, and materials as a map
// that never held an entry (no "KeyValuePairs").
std::vector<std::uint8_t> SharedWheelGroup() {
    PlatformStream s;
    // The numbers of the part types, the parts and the materials map, in that order.
    s.Root(3, 4, 5);
    // Two entries, whose pairs follow in record 6. The count here and the one given to Pairs(6)
    // must agree, and so for the other maps that have pairs.
    s.Map(3, kPartType, 2, 6);
    // Written once, right after the first map of the stream; the later maps have no comparer
    // record of their own.
    s.ComparerRecord();
    s.Map(4, kGroup, 2, 7);
    // No entries and pairs number 0: this is the map that lacks its pairs, and it must still load
    // as an empty map, not as a missing one.
    s.Map(5, kGroup, 0, 0);
    s.Pairs(6, kPartType, 2);
    s.Pair(kPartType, kPartTypeValue, "Wheel_FL", [&] { s.PartType(1); });
    s.Pair(kPartType, kPartTypeValue, "Wheel_FR", [&] { s.PartType(1); });
    // The keys of map 3 were strings 101 and 104 (pair, key, value record per pair).
    s.Pairs(7, kGroup, 2);
    // Each pair of map 3 uses up three numbers from 100 on: 100, 101 and 102 for the first, 103,
    // 104 and 105 for the second, so the keys are 101 and 104. A further numbered record written
    // before them would shift both.
    s.Pair(kGroup, kGroupValue, "", [&] { s.Ref(20); }, 101);
    s.Pair(kGroup, kGroupValue, "", [&] { s.Ref(20); }, 104);
    // The slots are, in order, the maps of bools, floats, vectors, texts, enum names and object
    // arrays. Here texts and object arrays are none; map 24 sits in the fifth slot because its
    // strings name enum values.
    s.Group(20, {21, 22, 23, 0, 24, 0});
    s.Map(21, kBool, 1, 31);
    s.Map(22, kFloat, 2, 32);
    s.Map(23, kVector, 1, 33);
    s.Map(24, kText, 2, 34);
    s.Pairs(31, kBool, 1);
    s.Pair(kBool, kBoolValue, "steer", [&] { s.b.U8(1); });
    s.Pairs(32, kFloat, 2);
    s.Pair(kFloat, kFloatValue, "radius", [&] { s.Single(0.52f); });
    s.Pair(kFloat, kFloatValue, "mass", [&] { s.Single(35.0f); });
    s.Pairs(33, kVector, 1);
    s.Pair(kVector, kVectorValue, "localRotation", [&] { s.Vector(0, 180, 0, 0); });
    s.Pairs(34, kText, 2);
    // An enum member is stored by its name, as a string with the next free number, while the part
    // types map stores its values through PartType as a number.
    s.Pair(kText, kTextValue, "partType", [&] { s.String(s.Next(), "Wheel"); });
    s.Pair(kText, kTextValue, "lodType", [&] { s.String(s.Next(), "ExteriorHiRes"); });
    return s.Finish();
}

// A door whose group holds a text that is none, shifts as two vector records (the second pointing at
// the first one's members), an object array of two groups, and a part type (a lamp) for a name the model
// has not; the root's materials member is null.
std::vector<std::uint8_t> DoorWithNullText() {
    PlatformStream s;
    s.Root(3, 4, 0);
    s.Map(3, kPartType, 2, 6);
    s.ComparerRecord();
    s.Map(4, kGroup, 1, 7);
    s.Pairs(6, kPartType, 2);
    s.Pair(kPartType, kPartTypeValue, "Door_F", [&] { s.PartType(3); });
    // Stands in the part types only: it has no group in map 4 and no object in the model of this
    // case.
    s.Pair(kPartType, kPartTypeValue, "Lamp_Missing", [&] { s.PartType(13); });
    s.Pairs(7, kGroup, 1);
    s.Pair(kGroup, kGroupValue, "Door_F", [&] { s.Ref(20); });
    // Both 22 and 23 are text maps, and only their slots tell them apart: 22 holds plain texts, 23
    // the names of enum values.
    s.Group(20, {0, 0, 21, 22, 23, 24});
    s.Map(21, kVector, 2, 31);
    s.Map(22, kText, 1, 32);
    s.Map(23, kText, 1, 33);
    s.Map(24, kGroupArray, 1, 34);
    s.Pairs(31, kVector, 2);
    s.Pair(kVector, kVectorValue, "PositionShift", [&] { s.Vector(0.1f, 0, -0.2f, 0); });
    s.Pair(kVector, kVectorValue, "RotationShift", [&] { s.Vector(0, 95, 0, 0); });
    s.Pairs(32, kText, 1);
    // Reference 0 as a value: the entry must stay in the loaded map with a text that is none,
    // rather than vanish.
    s.Pair(kText, kTextValue, "label", [&] { s.Ref(0); });
    s.Pairs(33, kText, 1);
    s.Pair(kText, kTextValue, "partType", [&] { s.String(s.Next(), "Door_Front"); });
    s.Pairs(34, kGroupArray, 1);
    s.Pair(kGroupArray, kGroupArrayValue, "steps", [&] { s.Ref(40); });
    // The array of groups: a single-dimensional array of the class, its elements referred to.
    s.b.U8(7).I32(40).U8(0).I32(1).I32(2).U8(kClass).Str("EditableFieldGroup").I32(mod_test::kLibId);
    // The array was declared with two elements, so exactly two references follow. They point ahead
    // to groups 41 and 42, which are written only afterwards, so a reader has to resolve them
    // later.
    s.Ref(41);
    s.Ref(42);
    s.Group(41, {0, 43, 0, 0, 0, 0});
    // A group with none in all six slots must load as a group with empty maps; the check reads
    // steps[1].floats without asking first.
    s.Group(42, {0, 0, 0, 0, 0, 0});
    s.Map(43, kFloat, 1, 44);
    s.Pairs(44, kFloat, 1);
    s.Pair(kFloat, kFloatValue, "ratio", [&] { s.Single(3.2f); });
    return s.Finish();
}

// A stream whose root is a record of another class.
std::vector<std::uint8_t> OtherRoot() {
    PlatformStream s;
    // The record is well formed but is not vehicle data. It takes number 1 and the string it
    // refers to takes 2.
    s.ClassRecord(1, "GameplayState", false, {{"busId", kString, 0, {}}});
    s.String(2, "JB-001");
    return s.Finish();
}

// A root whose part types map is null and whose parts map has no "KeyValuePairs".
std::vector<std::uint8_t> EmptyMaps() {
    PlatformStream s;
    s.Root(0, 4, 5);
    s.Map(4, kGroup, 0, 0);
    // With the part types null, map 4 is the first map of this stream, so the comparer follows
    // that one.
    s.ComparerRecord();
    s.Map(5, kGroup, 0, 0);
    return s.Finish();
}

class VehicleDataTest : public busgame::test::EngineFixture {
protected:
    // A small model: a root with the named children, typed and loaded from the data as the assembly does.
    engine::GameObject* Assemble(const VehicleData& data, const std::vector<std::string>& names) {
        // The maps are used without a check that they exist, so the data must be loaded or
        // prepared before it comes here.
        auto* root = engine::GameObject::Create("Model");
        for (const auto& name : names) engine::GameObject::Create(name, &root->transform());
        root->ForEachInTree([&](engine::GameObject& object) {
            auto type = data.partTypes->find(object.name());
            // An object the map does not name becomes NotUsed, as "Body" does. The search goes
            // from object to map, so a name without an object, such as "Lamp_Missing", is simply
            // not met.
            const Type t = type == data.partTypes->end() ? Type::NotUsed : type->second;
            VehiclePart::AddPartComponentMatchedType(object, t)->partType = t;
        });
        // A second pass after all components exist, as a group can only fill the fields of the
        // class its part was given. It also runs after partType was set from the map, so a
        // "partType" in the group has the last word. An entry may hold a null group, hence the
        // check of the pointer.
        for (VehiclePart* part : root->GetComponentsInChildren<VehiclePart>(true)) {
            auto group = data.parts->find(part->gameObject().name());
            if (group != data.parts->end() && group->second) group->second->LoadObjectFields(*part);
        }
        return root;
    }
    // True only if all three maps exist and have no entries; a map that is missing makes it false
    // just as a filled one does.
    static bool Empty(const VehicleData& data) {
        return data.partTypes && data.parts && data.materials && data.partTypes->empty() && data.parts->empty() &&
               data.materials->empty();
    }
};

}  // namespace

TEST_F(VehicleDataTest, PlatformWrittenStreamsLoadAndApplyToTheirParts) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> model;
        std::function<void(const VehicleData&, engine::GameObject&)> check;
    };
    const Case cases[] = {
        {"a group shared by two wheels", SharedWheelGroup(), {"Wheel_FL", "Wheel_FR", "Body"},
         [](const VehicleData& data, engine::GameObject& model) {
             EXPECT_TRUE(data.materials && data.materials->empty());
             for (const char* name : {"Wheel_FL", "Wheel_FR"}) {
                 SCOPED_TRACE(name);
                 auto* wheel = model.transform().Find(name)->gameObject().GetComponent<WheelVehiclePart>();
                 // An ASSERT in these checks leaves the lambda only, so the remaining cases still
                 // run.
                 ASSERT_NE(wheel, nullptr);
                 EXPECT_FLOAT_EQ(wheel->radius, 0.52f);
                 EXPECT_FLOAT_EQ(wheel->mass, 35.0f);
                 EXPECT_TRUE(wheel->steer);
                 EXPECT_TRUE(wheel->brake) << "a member the group lacks keeps its default";
                 EXPECT_EQ(wheel->localRotation(), Vector3(0, 180, 0));
                 EXPECT_EQ(wheel->lodType, VehiclePart::LODType::ExteriorHiRes);
             }
             auto* body = model.transform().Find("Body")->gameObject().GetComponent<VehiclePart>();
             // An object without an entry gets the plain base class, not one of the special parts.
             EXPECT_EQ(body->editableClass().name(), "VehiclePart");
             EXPECT_EQ(body->partType, Type::NotUsed);
         }},
        {"a text that is none, vector records and an object array", DoorWithNullText(), {"Door_F"},
         [](const VehicleData& data, engine::GameObject& model) {
             const EditableFieldGroup& group = *data.parts->find("Door_F")->second;
             ASSERT_TRUE(group.strings.contains("label"));
             EXPECT_FALSE(group.strings.find("label")->second.has_value());
             const auto& steps = group.objArrays.find("steps")->second;
             ASSERT_EQ(steps.size(), 2u);
             EXPECT_FLOAT_EQ(steps[0].floats.find("ratio")->second, 3.2f);
             EXPECT_TRUE(steps[1].floats.empty());
             // The 13 of the stream becomes this enum value, and the entry is kept although the
             // model has no such object.
             EXPECT_EQ(data.partTypes->find("Lamp_Missing")->second, Type::Lamp_CityLight);
             auto* door = model.transform().Find("Door_F")->gameObject().GetComponent<DoorVehiclePart>();
             ASSERT_NE(door, nullptr);
             // The stream's vectors have four components; the fourth does not reach the part.
             EXPECT_EQ(door->PositionShift(), Vector3(0.1f, 0, -0.2f));
             EXPECT_EQ(door->RotationShift(), Vector3(0, 95, 0));
             EXPECT_EQ(door->partType, Type::Door_Front);
         }},
        {"a null part-type map and maps without pairs", EmptyMaps(), {"Body"},
         [](const VehicleData& data, engine::GameObject& model) {
             EXPECT_TRUE(Empty(data));
             EXPECT_EQ(model.transform().Find("Body")->gameObject().GetComponent<VehiclePart>()->partType,
                       Type::NotUsed);
         }},
        {"a root of another class", OtherRoot(), {"Body"},
         [](const VehicleData& data, engine::GameObject&) { EXPECT_TRUE(Empty(data)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = VehicleData::Load(&c.bytes);
        ASSERT_NE(data, nullptr);
        engine::GameObject* model = Assemble(*data, c.model);
        c.check(*data, *model);
    }
}

TEST_F(VehicleDataTest, OurOwnFileOfCollectedPartsLoadsBackIntoFreshParts) {
    auto* source = engine::GameObject::Create("Source");
    auto* wheel = engine::GameObject::Create("Wheel_RL", &source->transform())->AddComponent<WheelVehiclePart>();
    wheel->partType = Type::Wheel;
    wheel->drive = true;
    wheel->suspensionDistance = 0.3f;
    auto* door = engine::GameObject::Create("Door_R", &source->transform())->AddComponent<DoorVehiclePart>();
    door->partType = Type::Door_Rear;
    door->SetPositionShift({-0.6f, 0.0f, 0.9f});
    VehicleData data;
    // A fresh record has no part types and no parts map, so both must be made before emplace may
    // go through them.
    data.PrepareArrays();
    for (VehiclePart* part : source->GetComponentsInChildren<VehiclePart>()) {
        data.partTypes->emplace(part->gameObject().name(), part->partType);
        auto group = std::make_shared<EditableFieldGroup>();
        // Collects the fields of a part into the group; LoadObjectFields in Assemble is the way
        // back.
        group->AddObjectFields(*part);
        data.parts->emplace(part->gameObject().name(), group);
    }
    const auto bytes = ByteSeriliazer::Seriliaze(data);
    busgame::test::TempFolder folder;
    const auto path = folder.path() / "coach.bytes";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Load opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));

    auto loaded = VehicleData::Load(path);
    ASSERT_NE(loaded, nullptr);
    // Compares the groups themselves and not the pointers, which differ after loading.
    EXPECT_EQ(*loaded->parts->find("Wheel_RL")->second, *data.parts->find("Wheel_RL")->second);
    std::vector<std::string> order;
    for (const auto& entry : *loaded->partTypes) order.push_back(entry.first);
    // A sorted map would give "Door_R" first, so this order shows that sorting plays no part.
    EXPECT_EQ(order, (std::vector<std::string>{"Wheel_RL", "Door_R"})) << "the file keeps the insertion order";

    engine::GameObject* model = Assemble(*loaded, {"Wheel_RL", "Door_R"});
    auto* fresh = model->transform().Find("Wheel_RL")->gameObject().GetComponent<WheelVehiclePart>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->drive);
    EXPECT_FLOAT_EQ(fresh->suspensionDistance, 0.3f);
    auto* freshDoor = model->transform().Find("Door_R")->gameObject().GetComponent<DoorVehiclePart>();
    ASSERT_NE(freshDoor, nullptr);
    EXPECT_EQ(freshDoor->PositionShift(), Vector3(-0.6f, 0.0f, 0.9f));
}

TEST_F(VehicleDataTest, MissingFilesGiveNoneAndUnreadableBytesGiveEmptyData) {
    busgame::test::TempFolder folder;
    EXPECT_EQ(VehicleData::Load(folder.path() / "absent.bytes"), nullptr);
    EXPECT_EQ(VehicleData::Load(folder.path()), nullptr) << "a folder is no file";
    // The cast picks the overload that takes bytes.
    EXPECT_EQ(VehicleData::Load(static_cast<const std::vector<std::uint8_t>*>(nullptr)), nullptr);

    std::vector<std::uint8_t> valid = SharedWheelGroup();
    std::vector<std::uint8_t> truncated(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2));
    // Only the last byte is gone, so nearly everything could be read; the result must still be
    // empty and not the part that was understood.
    std::vector<std::uint8_t> noEnd(valid.begin(), valid.end() - 1);
    const std::vector<std::uint8_t> cases[] = {
        {}, {0x00}, {'n', 'o', 't', ' ', 'd', 'a', 't', 'a'}, truncated, noEnd, OtherRoot(),
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        auto data = VehicleData::Load(&bytes);
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(Empty(*data));
    }
    // The same half stream through the overload for paths: a file that exists but cannot be read
    // gives empty data, unlike the absent file above, which gives null.
    const auto path = folder.path() / "broken.bytes";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(truncated.data()),
                                                static_cast<std::streamsize>(truncated.size()));
    auto fromFile = VehicleData::Load(path);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_TRUE(Empty(*fromFile));
}

TEST_F(VehicleDataTest, AFreshRecordHasOnlyMaterialsUntilPrepared) {
    VehicleData data;
    EXPECT_FALSE(data.partTypes.has_value());
    EXPECT_FALSE(data.parts.has_value());
    ASSERT_TRUE(data.materials.has_value());
    // Makes the two missing maps, empty; the materials stay empty as well.
    data.PrepareArrays();
    EXPECT_TRUE(Empty(data));
}
