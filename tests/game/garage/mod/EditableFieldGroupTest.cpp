/*
 * Checks how the marked members of an object are collected into a group of maps by kind, and how
 * such a group is written back into another object. AddObjectFields fills the maps from an
 * object's class table; LoadObjectFields writes back what the group holds, and LoadObjectField
 * does so for a single name. The vehicle parts supply real class tables, while two small records
 * defined here supply member kinds the parts lack. Most round trips collect from one object and
 * load into a fresh one, so a value that arrives can only have come through the group.
 */
#include "game/garage/mod/EditableFieldGroup.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/garage/mod/MirrorVehiclePart.hpp"
#include "game/garage/mod/PointVehicleParts.hpp"
#include "game/garage/mod/SurfaceVehicleParts.hpp"
#include "game/garage/mod/TransformAnimatedVehiclePart.hpp"
#include "game/garage/mod/WheelVehiclePart.hpp"
#include "tests/support/EngineFixture.hpp"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// An element of an object array: a ratio with a constructor value the groups may lack.
struct Stage : EditableObject {
    // Both start values are non-zero, so an element built by its constructor can be told from one
    // that was merely zeroed.
    float ratio = 7.0f;
    float limit = 9.0f;
    // The table is built on the first call and shared by later ones; editableClass hands out this
    // same table, which is how a group learns the members of an object it knows only as an
    // EditableObject.
    static const EditableClass& Table() {
        static const EditableClass table =
            EditableTable<Stage>("Stage", nullptr).Field("ratio", &Stage::ratio).Field("limit", &Stage::limit).Build();
        return table;
    }
    const EditableClass& editableClass() const override { return Table(); }
};

// A plain record with the member kinds no part class has: 2- and 4-float vectors, a none-able text, an
// integer (a type the groups do not hold), an object array.
struct Sample : EditableObject {
    // The components all differ, so a swapped or dropped one shows up in a comparison.
    Vector2 flat{3, 4};
    Vector4 full{1, 2, 3, 4};
    std::optional<std::string> label;
    int count = 5;
    std::vector<Stage> steps = std::vector<Stage>(2);
    static const EditableClass& Table() {
        // Array members are declared apart from plain ones: this descriptor carries the
        // isObjectArray mark, and the element class is given by its name, \"Stage\".
        EditableField array;
        array.isObjectArray = true;
        static const EditableClass table = EditableTable<Sample>("Sample", nullptr)
                                               .Field("flat", &Sample::flat)
                                               .Field("full", &Sample::full)
                                               .Field("label", &Sample::label)
                                               .Field("count", &Sample::count)
                                               .ObjectArrayField("steps", &Sample::steps, array, "Stage")
                                               .Build();
        return table;
    }
    const EditableClass& editableClass() const override { return Table(); }
};

template <class M>
std::vector<std::string> Keys(const M& map) {
    // Names come out in the map's own iteration order. The expected lists are not alphabetical
    // (steer, handbrake, brake, drive), so the group's maps have to keep the order in which
    // members were added.
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

using Names = std::vector<std::string>;

class EditableFieldGroupTest : public busgame::test::EngineFixture {
protected:
    // Makes a new object for every call, so two parts with the same name are still separate
    // objects.
    template <class T>
    T* Part(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
};

}  // namespace

TEST_F(EditableFieldGroupTest, EveryPartClassCollectsItsMarkedMembersInDeclarationOrder) {
    struct Case {
        EditableEntity* part;
        Names members;  // every marked member, fields before properties, own before inherited
        Names bools, floats, vectors, enums;
    };
    const Names typeAndLod{"partType", "lodType"};
    // For the wheel, its own fields come first, then the inherited partType and lodType, and the
    // property localRotation last. debugTargetValues is listed among the members of the door,
    // wiper and needle but in none of their maps, because it is marked as not to be saved.
    std::vector<Case> cases{
        {Part<VehiclePart>("Plain"), typeAndLod, {}, {}, {}, typeAndLod},
        {Part<WheelVehiclePart>("Wheel_FL"),
         {"radius", "suspensionDistance", "mass", "steer", "handbrake", "brake", "drive", "partType", "lodType",
          "localRotation"},
         {"steer", "handbrake", "brake", "drive"},
         {"radius", "suspensionDistance", "mass"},
         {"localRotation"},
         typeAndLod},
        {Part<MirrorVehiclePart>("Mirror_L"), {"cameraPosition", "cameraRotation", "partType", "lodType"}, {}, {},
         {"cameraPosition", "cameraRotation"}, typeAndLod},
        {Part<DoorStairPointVehiclePart>("Stair"), {"use", "partType", "lodType", "localPosition"}, {"use"}, {},
         {"localPosition"}, typeAndLod},
        {Part<DriverViewPointVehiclePart>("View"), {"partType", "lodType", "localPosition", "localRotation"}, {},
         {}, {"localPosition", "localRotation"}, typeAndLod},
        {Part<DoorVehiclePart>("Door_F"), {"partType", "lodType", "PositionShift", "RotationShift", "debugTargetValues"},
         {}, {}, {"PositionShift", "RotationShift"}, typeAndLod},
        {Part<WiperVehiclePart>("Wiper_L"), {"partType", "lodType", "PositionShift", "RotationShift", "debugTargetValues"},
         {}, {}, {"PositionShift", "RotationShift"}, typeAndLod},
        {Part<IndicatorArrowVehiclePart>("Needle"),
         {"partType", "lodType", "PositionShift", "RotationShift", "debugTargetValues"}, {}, {},
         {"PositionShift", "RotationShift"}, typeAndLod},
        {Part<ColliderVehiclePart>("Collider"), typeAndLod, {}, {}, {}, typeAndLod},
        {Part<GlassVehiclePart>("Glass"), typeAndLod, {}, {}, {}, typeAndLod},
        {Part<GPSVehiclePart>("GPS"), typeAndLod, {}, {}, {}, typeAndLod},
        {Part<LampVehiclePart>("Lamp"), typeAndLod, {}, {}, {}, typeAndLod},
        {Part<RainGlassVehiclePart>("Windscreen"), typeAndLod, {}, {}, {}, typeAndLod},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part->editableClass().name());
        Names members;
        // GetFields reports marked members whether or not they are saved, so this list can be
        // longer than the maps filled below put together.
        for (const auto& info : EditableField::GetFields(*c.part)) members.push_back(info.GetName());
        EXPECT_EQ(members, c.members);
        EditableFieldGroup group;
        group.AddObjectFields(*c.part);
        EXPECT_EQ(Keys(group.bools), c.bools);
        EXPECT_EQ(Keys(group.floats), c.floats);
        EXPECT_EQ(Keys(group.vectors), c.vectors);
        EXPECT_EQ(Keys(group.enums), c.enums);
        EXPECT_TRUE(group.strings.empty());
        EXPECT_TRUE(group.objArrays.empty());
        // Enum values are held as enumerator names, not numbers; these two are what a newly made
        // part starts with.
        EXPECT_EQ(group.enums.find("partType")->second, "NotUsed");
        EXPECT_EQ(group.enums.find("lodType")->second, "AlwaysVisible");
    }
}

TEST_F(EditableFieldGroupTest, ValuesGoBackIntoAFreshPartThroughSettersAndMoveIt) {
    auto* wheel = Part<WheelVehiclePart>("Wheel_FL");
    // The values are set away from what a new part starts with where that matters, so the checks
    // on the fresh wheel can fail if loading does nothing.
    wheel->partType = VehiclePart::PartType::Wheel;
    wheel->lodType = VehiclePart::LODType::ExteriorLowRes;
    wheel->radius = 0.52f;
    wheel->steer = true;
    wheel->brake = false;
    wheel->SetLocalRotation({0, 180, 0});
    EditableFieldGroup group;
    group.AddObjectFields(*wheel);
    EXPECT_EQ(group.enums.find("lodType")->second, "ExteriorLowRes");

    auto* fresh = Part<WheelVehiclePart>("Wheel_FL");
    group.LoadObjectFields(*fresh);
    EXPECT_EQ(fresh->partType, VehiclePart::PartType::Wheel);
    EXPECT_EQ(fresh->lodType, VehiclePart::LODType::ExteriorLowRes);
    EXPECT_FLOAT_EQ(fresh->radius, 0.52f);
    EXPECT_TRUE(fresh->steer);
    EXPECT_FALSE(fresh->brake);
    // Compared exactly because the wheel returns the angles it stored; they have not been through
    // a quaternion.
    EXPECT_EQ(fresh->localRotation(), Vector3(0, 180, 0));

    // A driver view point's position is a property: loading it moves the object at once.
    auto* view = Part<DriverViewPointVehiclePart>("DriverView");
    EditableFieldGroup viewGroup;
    // The group is filled by hand here, so loading is tested without relying on AddObjectFields.
    viewGroup.vectors.emplace("localPosition", ByteSeriliazer::Vector(Vector3(0.4f, 1.8f, 5.2f)));
    viewGroup.vectors.emplace("localRotation", ByteSeriliazer::Vector(Vector3(10, 0, 0)));
    viewGroup.LoadObjectFields(*view);
    EXPECT_EQ(view->transform().localPosition(), Vector3(0.4f, 1.8f, 5.2f));
    // The angle is read back from the object's rotation, so a small rounding error is allowed.
    EXPECT_NEAR(view->transform().localEulerAngles().x, 10.0f, 1e-3f);
}

TEST_F(EditableFieldGroupTest, EnumeratorNamesMustMatchExactly) {
    struct Case {
        const char* stored;
        VehiclePart::PartType expected;
    };
    // Names are compared as they stand: no change of case, no trimming of spaces, and no reading
    // of \"1\" as a number. A name that does not match leaves the member as it was and raises no
    // error.
    const Case cases[] = {
        {"Wheel", VehiclePart::PartType::Wheel},       {"wheel", VehiclePart::PartType::GPS},
        {"WHEEL", VehiclePart::PartType::GPS},         {"1", VehiclePart::PartType::GPS},
        {" Wheel", VehiclePart::PartType::GPS},        {"Wheel_", VehiclePart::PartType::GPS},
        {"", VehiclePart::PartType::GPS},              {"Lamp_Turn_Right", VehiclePart::PartType::Lamp_Turn_Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto* part = Part<VehiclePart>("Part");
        // GPS is neither the start value NotUsed nor a stored name, so a rejected name can be told
        // from a reset to the start value.
        part->partType = VehiclePart::PartType::GPS;
        EditableFieldGroup group;
        group.enums.emplace("partType", c.stored);
        group.LoadObjectFields(*part);
        EXPECT_EQ(part->partType, c.expected);
        auto* single = Part<VehiclePart>("Part");
        single->partType = VehiclePart::PartType::GPS;
        // Loading one member by name must follow the same matching rule as loading the whole
        // group.
        group.LoadObjectField(*single, "partType");
        EXPECT_EQ(single->partType, c.expected);
    }
}

TEST_F(EditableFieldGroupTest, DontSaveMembersAreNeverStoredNorLoaded) {
    auto* wiper = Part<WiperVehiclePart>("Wiper_L");
    // Switched on before collecting, so its absence from the group cannot be put down to it being
    // false.
    wiper->SetDebugTargetValues(true);
    wiper->SetRotationShift({0, 0, 85});
    EditableFieldGroup group;
    group.AddObjectFields(*wiper);
    EXPECT_FALSE(group.bools.contains("debugTargetValues"));
    EXPECT_EQ(group.vectors.find("RotationShift")->second, ByteSeriliazer::Vector(Vector3(0, 0, 85)));

    // A group may still carry the key, for instance when filled by other means. Both ways of
    // loading must pass over it, while RotationShift from the same group still arrives.
    group.bools.emplace("debugTargetValues", true);
    auto* fresh = Part<WiperVehiclePart>("Wiper_L");
    group.LoadObjectFields(*fresh);
    group.LoadObjectField(*fresh, "debugTargetValues");
    EXPECT_FALSE(fresh->debugTargetValues());
    EXPECT_EQ(fresh->RotationShift(), Vector3(0, 0, 85));
}

TEST_F(EditableFieldGroupTest, VectorsKeepTheirComponentsAndOtherTypesAreSkipped) {
    Sample sample;
    sample.label = std::nullopt;
    EditableFieldGroup group;
    group.AddObjectFields(sample);
    // Vectors of two, three and four floats share one map of four-float values; the unused
    // components are filled with 0, so (3, 4) is stored as (3, 4, 0, 0).
    EXPECT_EQ(group.vectors.find("flat")->second, ByteSeriliazer::Vector(Vector4(3, 4, 0, 0)));
    EXPECT_EQ(group.vectors.find("full")->second, ByteSeriliazer::Vector(Vector4(1, 2, 3, 4)));
    ASSERT_TRUE(group.strings.contains("label"));
    EXPECT_FALSE(group.strings.find("label")->second.has_value()) << "a text that is none stays none";
    EXPECT_FALSE(group.floats.contains("count"));
    EXPECT_EQ(Keys(group.objArrays), Names{"steps"});

    Sample other;
    // These are changed first so that the checks below see what the load wrote, not what the
    // constructor left.
    other.full = {};
    other.flat = {};
    other.label = "x";
    other.count = 99;
    // A key that matches an integer member by name is still not applied: the float 1 is ignored
    // and count stays 99.
    group.floats.emplace("count", 1.0f);
    group.LoadObjectFields(other);
    EXPECT_EQ(other.full, Vector4(1, 2, 3, 4));
    EXPECT_EQ(other.flat, Vector2(3, 4));
    // The stored none is a value like any other and replaces \"x\"; only an absent key would leave
    // the text alone.
    EXPECT_FALSE(other.label.has_value());
    EXPECT_EQ(other.count, 99) << "an integer is not a member the groups hold";
}

TEST_F(EditableFieldGroupTest, ObjectArraysAreReplacedWhole) {
    Sample sample;
    sample.steps[0].ratio = 3.5f;
    sample.steps[1].ratio = 1.5f;
    EditableFieldGroup collected;
    collected.AddObjectFields(sample);
    const auto& stored = collected.objArrays.find("steps")->second;
    // Stops the test here if the count is wrong, because the next lines index both elements.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].floats.find("ratio")->second, 3.5f);
    EXPECT_EQ(stored[1].floats.find("ratio")->second, 1.5f);

    // Three groups, the last holding only "ratio": three new elements; what a group lacks comes from the
    // element's constructor, never from the element that was there.
    Sample target;
    // Limits of 1 and 2 mark the old elements. If loading reused them, those numbers would
    // survive; instead every limit ends up as 9, the constructor's value.
    target.steps[0].limit = 1.0f;
    target.steps[1].limit = 2.0f;
    EditableFieldGroup group;
    // Three groups against two existing elements, so the array must also grow. The ratios 2, 4 and
    // 0.8 go to the elements in the same order.
    engine::NrbfArray<EditableFieldGroup> three(3);
    three[0].floats.emplace("ratio", 2.0f);
    three[1].floats.emplace("ratio", 4.0f);
    three[2].floats.emplace("ratio", 0.8f);
    group.objArrays.emplace("steps", three);
    group.LoadObjectFields(target);
    ASSERT_EQ(target.steps.size(), 3u);
    EXPECT_EQ(target.steps[0].ratio, 2.0f);
    EXPECT_EQ(target.steps[2].ratio, 0.8f);
    for (const Stage& step : target.steps) EXPECT_EQ(step.limit, 9.0f);

    // A present but empty list empties the array; an empty array is not collected, and loading a group
    // without the key keeps the array as it is.
    EditableFieldGroup empty;
    empty.objArrays.emplace("steps", engine::NrbfArray<EditableFieldGroup>{});
    empty.LoadObjectFields(target);
    EXPECT_TRUE(target.steps.empty());
    // Collected from the array just emptied, so this group has no \"steps\" key, and the two
    // elements of untouched survive the load.
    EditableFieldGroup none;
    none.AddObjectFields(target);
    EXPECT_FALSE(none.objArrays.contains("steps"));
    Sample untouched;
    none.LoadObjectFields(untouched);
    EXPECT_EQ(untouched.steps.size(), 2u);
}

TEST_F(EditableFieldGroupTest, OneMemberLoadsByNameAndUnknownNamesDoNothing) {
    auto* wheel = Part<WheelVehiclePart>("Wheel_RR");
    EditableFieldGroup group;
    // The group holds three values but only radius is asked for: it becomes 0.6, while mass keeps
    // 20 although 90 is waiting in the group.
    group.floats.emplace("radius", 0.6f);
    group.floats.emplace("mass", 90.0f);
    group.enums.emplace("partType", "Wheel");
    group.LoadObjectField(*wheel, "radius");
    EXPECT_FLOAT_EQ(wheel->radius, 0.6f);
    EXPECT_FLOAT_EQ(wheel->mass, 20.0f) << "only the named member";
    EXPECT_EQ(wheel->partType, VehiclePart::PartType::NotUsed);

    // Lookup is case-sensitive and gives an empty optional instead of failing, both for an unknown
    // name and for a member that exists but is not marked.
    EXPECT_FALSE(EditableField::GetField(*wheel, "Radius").has_value());
    EXPECT_FALSE(EditableField::GetField(*wheel, "physicsWheel").has_value()) << "not a marked member";
    group.LoadObjectField(*wheel, "Radius");
    group.LoadObjectField(*wheel, "nothing");
    EXPECT_FLOAT_EQ(wheel->radius, 0.6f);

    // The editing hook runs the class's AfterAnyFieldEdited; a record without one is left alone.
    auto field = EditableField::GetField(*wheel, "localRotation");
    ASSERT_TRUE(field.has_value());
    // A member is reached either directly or through its getter and setter; localRotation is of
    // the second kind.
    EXPECT_TRUE(field->property && !field->field);
    // SetValue only stores the angles on a wheel that is not yet constructed. The transform stays
    // at zero until PostEditCallback applies them, so an editor has to call the two in this order.
    field->SetValue(Vector3(0, 90, 0));
    EXPECT_EQ(wheel->transform().localEulerAngles(), Vector3()) << "before construction the angles are only stored";
    field->PostEditCallback();
    EXPECT_NEAR(wheel->transform().localEulerAngles().y, 90.0f, 1e-3f);
    Sample sample;
    EditableField::GetField(sample, "flat")->PostEditCallback();
    EXPECT_EQ(sample.flat, Vector2(3, 4));
}
