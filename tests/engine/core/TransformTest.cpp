/*
 * Checks transform arithmetic and changes to the parent chain. The fixture sets up a moved, turned
 * and scaled parent with one child, so that a mistake in the order of scale, rotation and
 * translation shows up in the numbers. From there the tests convert between local and world
 * values, move the child between parents, detach whole groups of children and move an object in
 * its own or the world's axes. Comparisons go through `ExpectNear`, since the rotations leave
 * small rounding errors.
 */
#include "engine/core/Transform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTest : public busgame::test::EngineFixture {
protected:
    // Parent at (10,0,0), turned 90 degrees about y, scaled 2; child at local (1,0,0).
    TransformTest() {
        parent = &GameObject::Create("parent")->transform();
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        parent->SetLocalScale({2, 2, 2});
        child = &GameObject::Create("child", parent)->transform();
        child->SetLocalPosition({1, 0, 0});
    }
    Transform* parent;
    Transform* child;
};

TEST_F(TransformTest, WorldPoseComesFromTheParentChain) {
    // +x turned 90 degrees about y points to -z; scale 2 doubles the offset.
    ExpectNear(child->position(), {10, 0, -2}, "position");
    // The child has no rotation of its own, so its axes are the parent's: +z turned 90 degrees
    // about y becomes +x.
    ExpectNear(child->forward(), {1, 0, 0}, "forward");
    ExpectNear(child->right(), {0, 0, -1}, "right");
    ExpectNear(child->up(), {0, 1, 0}, "up");
    ExpectNear(child->lossyScale(), {2, 2, 2}, "scale");
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0}, "direction");
    // A vector takes the parent's scale and a direction doesn't, so the same input gives length 2
    // here and 1 above. Neither adds the parent's position.
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0}, "vector");
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3}, "point round trip");
    ExpectNear(parent->InverseTransformDirection(parent->TransformDirection({0, 1, 1})), {0, 1, 1}, "direction trip");

    // The world offset from the parent is (0,5,0); rotation about y leaves it alone and the scale
    // of 2 halves it to 2.5.
    child->SetPosition({10, 5, 0});
    ExpectNear(child->localPosition(), {0, 2.5f, 0}, "local from world");
    // The local rotation has to cancel the parent's 90 degrees, and -90 reads back as 270.
    child->SetRotation(Quaternion::identity());
    ExpectNear(child->localEulerAngles(), {0, 270, 0}, "local rotation from world");
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPose) {
    Transform& other = GameObject::Create("other")->transform();
    other.SetLocalPosition({0, 0, 5});
    const Vector3 world = child->position();
    child->SetParent(&other);  // keeps the world pose by default
    ExpectNear(child->position(), world, "world kept");
    // World (10,0,-2) less the new parent's (0,0,5) gives (10,0,-7), as that parent is neither
    // turned nor scaled.
    ExpectNear(child->localPosition(), {10, 0, -7}, "local adjusted");
    ExpectNear(child->lossyScale(), {2, 2, 2}, "world scale kept");

    // With `false` the local numbers stay and the world position moves instead: (10,0,-7) is
    // doubled, turned and shifted to (-4,0,-20).
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {10, 0, -7}, "local kept");
    EXPECT_EQ(parent->childCount(), 1);
    EXPECT_EQ(other.childCount(), 0);
}

// Wakes under a parent that was off once detached from it, and hangs a newcomer under that parent.
class AddsSiblingOnEnable : public Behaviour {
public:
    Transform* formerParent = nullptr;
    // Creates the newcomer only if the former parent still has children, that is, in the middle of
    // a detach. Clearing the pointer makes it happen once.
    void OnEnable() override {
        if (formerParent && formerParent->childCount() > 0) GameObject::Create("late", formerParent);
        formerParent = nullptr;
    }
};

TEST_F(TransformTest, DetachChildrenMovesEveryChildToTheRootKeepingWorldPoses) {
    std::vector<Vector3> worlds;
    for (int i = 1; i < 6; ++i) {
        Transform& extra = GameObject::Create("extra" + std::to_string(i), parent)->transform();
        extra.SetLocalPosition({0, static_cast<float>(i), 0});
    }
    // Index 0 is the original child and 5 is "extra5"; the checks below rely on this order.
    for (int i = 0; i < parent->childCount(); ++i) worlds.push_back(parent->GetChild(i)->position());
    // Moves "extra2" under "extra3", so it leaves the parent's direct children and must not turn
    // up among the roots.
    parent->GetChild(2)->SetParent(parent->GetChild(3));  // a grandchild goes along with its parent
    parent->DetachChildren();
    EXPECT_EQ(parent->childCount(), 0);
    std::vector<std::string> roots;
    for (GameObject* root : parent->gameObject().scene()->GetRootGameObjects()) roots.push_back(root->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"parent", "child", "extra1", "extra3", "extra4", "extra5"})) << "in order";
    ExpectNear(child->position(), worlds[0], "world pose kept");
    ExpectNear(GameObject::Find("extra5")->transform().position(), worlds[5], "last child's pose kept");
    EXPECT_EQ(GameObject::Find("extra2")->transform().parent()->gameObject().name(), "extra3");

    // A child that wakes as it leaves an inactive parent and adds a new child to it: that one goes too.
    parent->gameObject().SetActive(false);
    // Created under an inactive parent, it isn't enabled until the detach makes it a root.
    GameObject* sleeper = GameObject::Create("sleeper", parent);
    sleeper->AddComponent<AddsSiblingOnEnable>()->formerParent = parent;
    // Still attached when the first sleeper wakes, so the child count is above zero and "late"
    // gets created.
    GameObject::Create("second sleeper", parent);
    parent->DetachChildren();
    // A detach that walked a list of children taken at the start would leave "late" behind and
    // give 1 here.
    EXPECT_EQ(parent->childCount(), 0);
    ASSERT_NE(GameObject::Find("late"), nullptr);
    EXPECT_EQ(GameObject::Find("late")->transform().parent(), nullptr);
}

TEST_F(TransformTest, TranslateRotateAndLookAt) {
    Transform& t = GameObject::Create("mover")->transform();
    t.Rotate({0, 90, 0});
    t.Translate({0, 0, 1});  // along its own forward, now +x
    ExpectNear(t.position(), {1, 0, 0}, "self translate");
    t.Translate({0, 0, 1}, Space::World);
    ExpectNear(t.position(), {1, 0, 1}, "world translate");
    // From (1,0,1) the target lies straight along +z, so the earlier turn to +x must be replaced,
    // not added to.
    t.LookAt(Vector3{1, 0, 5});
    ExpectNear(t.forward(), {0, 0, 1}, "look at");
}

}  // namespace
