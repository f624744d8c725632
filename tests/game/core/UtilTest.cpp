/*
 * Checks the Util helpers in two groups. The first works on plain values and, for the stored
 * booleans, on an in-memory settings store. The second builds small object trees inside an engine
 * local to each test and compares poses and bounds within a tolerance. Parents in those trees are
 * often moved and turned, so that a mix-up of local and world space gives a different number.
 */
#include "game/core/Util.hpp"

#include <cctype>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/storage/SettingsStore.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Text.hpp"

using engine::Vector3;

// A single NaN component is enough to fail, for vectors and quaternions alike. Infinity passes, so
// a true result does not mean that the values are finite.
TEST(UtilTest, NotIsNaNLetsInfinitiesPass) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Util::NotIsNaN(Vector3(1, 2, 3)));
    EXPECT_TRUE(Util::NotIsNaN(Vector3(inf, -inf, 0)));
    EXPECT_FALSE(Util::NotIsNaN(Vector3(0, nan, 0)));
    EXPECT_FALSE(Util::NotIsNaN(Vector3(0, 0, nan)));
    EXPECT_TRUE(Util::NotIsNaN(engine::Quaternion{inf, 0, 0, 1}));
    EXPECT_FALSE(Util::NotIsNaN(engine::Quaternion{0, 0, 0, nan}));
}

TEST(UtilTest, RemoveHTMLTags) {
    // A tag runs from a "<" to the next ">", and a "<" with no ">" after it is kept. In "<<b>>"
    // the match starts at the first "<" and ends at the first ">", which leaves one ">". The
    // spaces on both sides of a removed tag stay, hence the two spaces in "1  3 <4".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<b>Rp. 1.000</b>", "Rp. 1.000"},
        {"a < b", "a < b"},
        {"x<y", "x<y"},
        {"<color=#fff>on</color> <", "on <"},
        {"<<b>>", ">"},
        {"1 <2> 3 <4", "1  3 <4"},
        {"<>", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Util::RemoveHTMLTags(c.in), c.out) << c.in;
}

TEST(UtilTest, ColourHelpersKeepWhatTheyDoNotSet) {
    const engine::Color c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(Util::SetAlpha(c, 0.9f), engine::Color(0.1f, 0.2f, 0.3f, 0.9f));
    EXPECT_EQ(Util::SetColor(c, 1, 0, 1), engine::Color(1, 0, 1, 0.4f));
}

TEST(UtilTest, RaycastGivesTheMeetingPointOrZero) {
    // The ground is the plane y = 1. A ray going down from y = 5 meets it after 4 units, at (2, 1,
    // 3). The upward ray has the plane behind it and the sideways ray runs parallel to it; both
    // give zero, so a caller cannot tell a miss from a hit at the origin.
    const engine::Plane ground(Vector3::up(), Vector3(0, 1, 0));
    EXPECT_EQ(Util::Raycast(ground, engine::Ray(Vector3(2, 5, 3), Vector3::down())), Vector3(2, 1, 3));
    EXPECT_EQ(Util::Raycast(ground, engine::Ray(Vector3(2, 5, 3), Vector3::up())), Vector3::zero());
    EXPECT_EQ(Util::Raycast(ground, engine::Ray(Vector3(2, 5, 3), Vector3::right())), Vector3::zero());
}

TEST(UtilTest, StoredBooleansAreTrueOnlyWhenExactlyOne) {
    auto store = engine::SettingsStore::InMemory();
    engine::StoredSettings::Use(store.get());
    const struct {
        int stored;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        engine::StoredSettings::SetInt("flag", c.stored);
        // The fallback is true in every case, so the false results come from the stored number.
        // The fallback counts only when the key is missing.
        EXPECT_EQ(Util::GetPlayerPrefsBool("flag", true), c.expected) << c.stored;
    }
    EXPECT_TRUE(Util::GetPlayerPrefsBool("missing", true));
    EXPECT_FALSE(Util::GetPlayerPrefsBool("missing", false));

    Util::SetPlayerPrefsBool("flag", true);
    // The fallback of -5 could not be mistaken for a written value, so 1 and 0 were really stored.
    EXPECT_EQ(engine::StoredSettings::GetInt("flag", -5), 1);
    Util::SetPlayerPrefsBool("flag", false);
    EXPECT_EQ(engine::StoredSettings::GetInt("flag", -5), 0);
    // The settings were given a raw pointer, so it is taken back before the store is destroyed at
    // the end of the test.
    engine::StoredSettings::Use(nullptr);
}

TEST(UtilTest, ToHashSetUsesTheComparer) {
    const std::vector<std::string> ids{"JB-001", "jb-001", "JB-002"};
    auto lower = [](std::string s) {
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values other than EOF.
        for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    // Hash and equality both go through the same lowering, as a hash set requires equal keys to
    // have equal hashes. "JB-001" and "jb-001" therefore become one entry, and three ids give a
    // set of two.
    auto set = Util::ToHashSet(
        ids, [&](const std::string& s) { return std::hash<std::string>{}(lower(s)); },
        [&](const std::string& a, const std::string& b) { return lower(a) == lower(b); });
    EXPECT_EQ(set.size(), 2u);
    // The lookup uses the same two functions, so a spelling that was never inserted is still
    // found.
    EXPECT_EQ(set.count("Jb-002"), 1u);
}

namespace {

engine::Engine::Options InMemory() {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    return options;
}

// The limit applies to the squared distance, so points closer than 1e-4 units count as equal.
bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-8f; }

}  // namespace

TEST(UtilObjectTest, CloneKeepsTheLocalPoseUnderTheSameParent) {
    engine::Engine engine(InMemory());
    auto* parent = engine::GameObject::Create("Parent");
    parent->transform().SetPosition(Vector3(10, 0, 0));
    // With the parent moved and turned, local and world poses differ, so a clone that took world
    // values as local ones would be caught.
    parent->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* source = engine::GameObject::Create("Lamp", &parent->transform());
    source->transform().SetLocalPosition(Vector3(1, 2, 3));
    source->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
    source->transform().SetLocalScale(Vector3(2, 2, 2));
    // The source is inactive, yet one clone comes out active: the flag passed to Clone decides,
    // not the source's state.
    source->SetActive(false);

    auto* hidden = Util::Clone(source, false);
    auto* shown = Util::Clone(source, true);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform().parent(), &parent->transform());
    EXPECT_TRUE(Near(shown->transform().localPosition(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(shown->transform().localScale(), Vector3(2, 2, 2)));
    EXPECT_NEAR(engine::Quaternion::Angle(shown->transform().localRotation(), source->transform().localRotation()),
                0.0f, 1e-3f);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(Util::Clone(static_cast<engine::GameObject*>(nullptr), true), nullptr);
}

TEST(UtilObjectTest, ActiveHelpersIgnoreAbsentTargetsAndToggleTheOwnFlag) {
    engine::Engine engine(InMemory());
    auto* parent = engine::GameObject::Create("Bus");
    auto* model = engine::GameObject::Create("Model", &parent->transform());
    parent->SetActive(false);

    // The own flag decides, not the hierarchy: the child is still active itself.
    Util::ToggleActiveIfNotNull(&model->transform());
    EXPECT_FALSE(model->activeSelf());
    Util::ToggleActiveIfNotNull(model);
    EXPECT_TRUE(model->activeSelf());

    Util::SetActiveIfNotNull(&parent->transform(), true);
    EXPECT_TRUE(parent->activeSelf());
    Util::SetActiveIfNotNull(model, false);
    EXPECT_FALSE(model->activeSelf());

    // The casts choose between the GameObject and Component forms, as a bare nullptr would fit
    // both.
    Util::SetActiveIfNotNull(static_cast<engine::GameObject*>(nullptr), true);
    Util::SetActiveIfNotNull(static_cast<engine::Component*>(nullptr), true);
    Util::ToggleActiveIfNotNull(static_cast<engine::GameObject*>(nullptr));
    Util::ToggleActiveIfNotNull(static_cast<engine::Transform*>(nullptr));
    Util::DestroyIfNotNull(nullptr);
}

TEST(UtilObjectTest, PoseHelpersWorkInWorldAndLocalSpace) {
    engine::Engine engine(InMemory());
    auto* root = engine::GameObject::Create("Root");
    root->transform().SetPosition(Vector3(0, 0, 5));
    root->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* child = engine::GameObject::Create("Child", &root->transform());
    child->transform().SetLocalPosition(Vector3(0, 0, 2));
    auto* other = engine::GameObject::Create("Other");
    other->transform().SetPosition(Vector3(3, 4, 5));

    // The offset from (0, 0, 5) to (3, 4, 5) is (3, 4, 0), so the squared distance is 9 + 16 = 25
    // and no root is taken.
    EXPECT_NEAR(Util::DistanceSQR(root->transform(), *other), 25.0f, 1e-4f);
    // The root's quarter turn carries the child's local z of 2 onto world x, which puts it at (2,
    // 0, 5). The offset to the other object is (1, 4, 0), giving 17.
    EXPECT_NEAR(Util::DistanceSQR(child->transform(), other->transform()), 1 + 16 + 0.0f, 1e-4f);

    Util::SetPositionRotationAs(*other, child->transform());
    EXPECT_TRUE(Near(other->transform().position(), child->transform().position()));
    EXPECT_NEAR(engine::Quaternion::Angle(other->transform().rotation(), child->transform().rotation()), 0.0f, 1e-3f);

    Util::SetLocalPositionY(child->transform(), 7);
    EXPECT_TRUE(Near(child->transform().localPosition(), Vector3(0, 7, 2)));

    // The centre lies 2 units along world x from the root, which is its local z. The size is
    // turned like a vector, so (4, 1, 2) becomes (-2, 1, 4): a component can be negative and is
    // not a plain length.
    const engine::Bounds local = Util::ToLocalSpace(engine::Bounds(Vector3(2, 0, 5), Vector3(4, 1, 2)), root->transform());
    EXPECT_TRUE(Near(local.center, Vector3(0, 0, 2)));
    EXPECT_TRUE(Near(local.size, Vector3(-2, 1, 4)));
}

TEST(UtilObjectTest, SetAlphaOfATextKeepsItsColour) {
    engine::Engine engine(InMemory());
    auto* text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    text->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    Util::SetAlpha(*text, 0.25f);
    EXPECT_EQ(text->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
}

TEST(UtilObjectTest, WorldBoundsEncloseTheActiveMeshRenderersOnly) {
    engine::Engine engine(InMemory());
    auto* root = engine::GameObject::Create("Bus");
    root->transform().SetPosition(Vector3(5, 0, 0));
    // With no renderer below the root, the result is an empty box at the root's position, not at
    // the world origin.
    const engine::Bounds none = Util::GetBoundsWorldSpace(*root);
    EXPECT_TRUE(Near(none.center, Vector3(5, 0, 0)));
    EXPECT_TRUE(Near(none.size, Vector3::zero()));

    // Each box is centred on its local position, and the renderer is returned so that a test can
    // switch it off.
    const auto addBox = [&](const char* name, Vector3 local, Vector3 size) {
        auto* box = engine::GameObject::Create(name, &root->transform());
        box->transform().SetLocalPosition(local);
        box->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Box(size);
        return box->AddComponent<engine::MeshRenderer>();
    };
    addBox("Body", {0, 1, 0}, {2, 2, 10});
    addBox("Roof", {0, 3, 0}, {1, 2, 1});
    // Two ways of being left out: an inactive object and a disabled renderer. At 50 units along z
    // in either direction, each would stretch the box visibly if it were counted.
    auto* hidden = addBox("Hidden", {0, 0, 50}, {1, 1, 1});
    hidden->gameObject().SetActive(false);
    auto* off = addBox("Off", {0, 0, -50}, {1, 1, 1});
    Util::SetEnabledIfNotNull(off, false);
    Util::SetEnabledIfNotNull(nullptr, true);
    const engine::Bounds b = Util::GetBoundsWorldSpace(*root);
    // Body spans (4, 0, -5) to (6, 2, 5) in the world and Roof spans (4.5, 2, -0.5) to (5.5, 4,
    // 0.5). Together they reach from (4, 0, -5) to (6, 4, 5), with the centre at (5, 2, 0).
    EXPECT_TRUE(Near(b.min(), Vector3(4, 0, -5)));
    EXPECT_TRUE(Near(b.max(), Vector3(6, 4, 5)));
    EXPECT_TRUE(Near(Util::GetBoundsWorldSpaceCenter(*root), Vector3(5, 2, 0)));
}

TEST(UtilObjectTest, VehicleLocalBoundsComeFromTheColliderMeshInTheVehiclesSpace) {
    engine::Engine engine(InMemory());
    auto* bus = engine::GameObject::Create("Bus");
    // The bus stands far from the origin and is turned, so any world coordinate left in the result
    // would show.
    bus->transform().SetPositionAndRotation(Vector3(100, 0, 0), engine::Quaternion::Euler(0, 90, 0));
    auto* hull = engine::GameObject::Create("Hull", &bus->transform());
    hull->transform().SetLocalPosition(Vector3(0, 1, 0));
    hull->transform().SetLocalScale(Vector3(2, 2, 2));
    auto* collider = hull->AddComponent<engine::MeshCollider>();
    EXPECT_TRUE(Near(Util::CalculateVehicleLocalBounds(bus->transform(), collider).size, Vector3::zero()))
        << "a collider without vertices";
    collider->SetMesh({{-1, 0, -3}, {1, 0.5f, 3}, {0, 1, 0}}, {0, 1, 2});
    // The point (1, 0.5, 3) is doubled by the hull's scale to (2, 1, 6) and raised by its offset
    // to (2, 2, 6). The pose of the bus itself plays no part.
    EXPECT_TRUE(Near(Util::ColliderToBusSpace(bus->transform(), *collider, {1, 0.5f, 3}), Vector3(2, 2, 6)));
    const engine::Bounds b = Util::CalculateVehicleLocalBounds(bus->transform(), collider);
    // The three vertices land at (-2, 1, -6), (2, 2, 6) and (0, 3, 0), and the box takes the
    // lowest and highest value on each axis.
    EXPECT_TRUE(Near(b.min(), Vector3(-2, 1, -6)));
    EXPECT_TRUE(Near(b.max(), Vector3(2, 3, 6)));
    EXPECT_TRUE(Near(Util::CalculateVehicleLocalBounds(bus->transform(), &hull->transform()).max(), Vector3(2, 3, 6)));
    // A typed null pointer selects the collider form; the result is then centred at zero.
    const engine::MeshCollider* noCollider = nullptr;
    EXPECT_TRUE(Near(Util::CalculateVehicleLocalBounds(bus->transform(), noCollider).center, Vector3::zero()));
}
