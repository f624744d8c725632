/*
 * Checks which changes to the object tree make `TreeRevision::current()` differ. A table pairs
 * each change with whether it should count, and a loop runs every entry on a freshly built pair of
 * objects. The count is read after the setup and again after the change, and the two readings are
 * compared for inequality, so a change may move the count by more than one.
 */
#include "engine/core/TreeRevision.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class Widget : public Behaviour {};

class TreeRevisionTest : public busgame::test::EngineFixture {};

// Each change a reader of the tree could see moves the count on; poses do not.
TEST_F(TreeRevisionTest, CountsWhatAReaderSeesAndNotPoses) {
    struct Case {
        const char* name;
        std::function<void(GameObject& a, GameObject& b)> change;
        bool counted;
    };
    // b's two children matter here: the sibling case moves index 1 to the front, a real change
    // that moving index 0 would not be.
    const std::vector<Case> cases = {
        {"object made", [](GameObject& a, GameObject&) { GameObject::Create("new", &a.transform()); }, true},
        {"object destroyed", [](GameObject&, GameObject& b) { DestroyImmediate(&b.transform().GetChild(0)->gameObject()); }, true},
        {"component added", [](GameObject& a, GameObject&) { a.AddComponent<Widget>(); }, true},
        {"component destroyed", [](GameObject&, GameObject& b) { DestroyImmediate(b.GetComponent<Widget>()); }, true},
        {"switched off", [](GameObject& a, GameObject&) { a.SetActive(false); }, true},
        {"disabled", [](GameObject&, GameObject& b) { b.GetComponent<Widget>()->SetEnabled(false); }, true},
        {"re-parented", [](GameObject& a, GameObject& b) { b.transform().SetParent(&a.transform()); }, true},
        {"sibling order", [](GameObject&, GameObject& b) { b.transform().GetChild(1)->SetAsFirstSibling(); }, true},
        {"moved", [](GameObject& a, GameObject&) { a.transform().SetPosition(Vector3(1, 2, 3)); }, false},
        {"turned and scaled", [](GameObject& a, GameObject&) {
             a.transform().Rotate(Vector3(0, 90, 0));
             a.transform().SetLocalScale(Vector3(2, 2, 2));
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = GameObject::Create("a");
        GameObject* b = GameObject::Create("b");
        GameObject::Create("b0", &b->transform());
        GameObject::Create("b1", &b->transform());
        b->AddComponent<Widget>();
        // Read after the setup, because making objects and adding components move the count
        // themselves.
        const auto before = TreeRevision::current();
        c.change(*a, *b);
        EXPECT_EQ(TreeRevision::current() != before, c.counted);
        // b goes first because in the re-parented case it hangs under a by now.
        DestroyImmediate(b);
        DestroyImmediate(a);
    }
}

}  // namespace
