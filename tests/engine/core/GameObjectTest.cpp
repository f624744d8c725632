/*
 * Checks game objects, their place in the hierarchy, component lookups, scene-wide searches and
 * handles to destroyed objects. Small marker components carry numbers, so an expected list of
 * values shows both what a search found and in which order. A shared tree with one inactive object
 * serves many of the tests, and later ones change the hierarchy during destruction or rearrange it
 * before searching. Where the order is the point, search results are compared with a plain walk of
 * all loaded scenes.
 */
#include "engine/core/GameObject.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// The number tells one marker from another, so a test can name the exact component a lookup should
// return.
class Marker : public Behaviour {
public:
    int value = 0;
};
// Missing from the shared tree, so a lookup for it returns null until a test adds one.
class Other : public Behaviour {};
// Found by lookups for its own class and for Marker; used to check that a base-class lookup
// includes derived components.
class SubMarker final : public Marker {};
// A lookup by a class that is no component: found through the component that also is one.
class Hittable {
public:
    // The virtual function makes the class polymorphic, which dynamic_cast needs to get from it
    // back to a Component.
    virtual ~Hittable() = default;
};
// The one class here that is both a component and a Hittable, so it is what a lookup by Hittable
// can find.
class Target : public Behaviour, public Hittable {};

class GameObjectTest : public busgame::test::EngineFixture {
protected:
    // root
    //   a (Marker 1)
    //     a1 (inactive, Marker 2)
    //     a2 (Marker 3)
    //   b (Marker 4)
    GameObject* Tree() {
        GameObject* root = GameObject::Create("root");
        GameObject* a = GameObject::Create("a", &root->transform());
        GameObject* a1 = GameObject::Create("a1", &a->transform());
        GameObject* a2 = GameObject::Create("a2", &a->transform());
        GameObject* b = GameObject::Create("b", &root->transform());
        // The values follow hierarchy order, parent before children and siblings first to last, so
        // a correct full search reads 1, 2, 3, 4.
        a->AddComponent<Marker>()->value = 1;
        a1->AddComponent<Marker>()->value = 2;
        a2->AddComponent<Marker>()->value = 3;
        b->AddComponent<Marker>()->value = 4;
        // Switched off last, once its marker is in place, so the tests start with an inactive
        // object whose component is complete.
        a1->SetActive(false);
        return root;
    }
    // Keeps the order of the list, so comparing the numbers also checks the order of the search.
    static std::vector<int> Values(const std::vector<Marker*>& list) {
        std::vector<int> v;
        for (auto* m : list) v.push_back(m->value);
        return v;
    }
};

TEST_F(GameObjectTest, NamesTagsLayersAndUniqueIds) {
    GameObject* o = GameObject::Create("thing");
    EXPECT_EQ(o->name(), "thing");
    EXPECT_EQ(o->tag(), "Untagged");
    o->SetTag("Player");
    o->SetLayer(5);
    EXPECT_TRUE(o->CompareTag("Player"));
    EXPECT_EQ(o->layer(), 5);
    auto* m = o->AddComponent<Marker>();
    // A component answers with the name and tag of its object, so the tag set earlier shows here
    // too.
    EXPECT_EQ(m->name(), "thing");
    EXPECT_EQ(m->tag(), "Player");
    // The object, its marker and its transform have separate ids. With ten more objects that makes
    // 13 different ones, and a set would drop any duplicate. Zero is not handed out.
    std::set<int> ids{o->GetInstanceID(), m->GetInstanceID(), o->transform().GetInstanceID()};
    for (int i = 0; i < 10; ++i) ids.insert(GameObject::Create()->GetInstanceID());
    EXPECT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids.count(0), 0u);
}

TEST_F(GameObjectTest, ActiveSelfVersusActiveInHierarchy) {
    GameObject* root = Tree();
    GameObject* a2 = &root->transform().Find("a/a2")->gameObject();
    root->SetActive(false);
    // The object's own flag stays true when an ancestor is switched off; just the hierarchy answer
    // changes. That is why activating the root is enough to bring a2 back.
    EXPECT_TRUE(a2->activeSelf());
    EXPECT_FALSE(a2->activeInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(a2->activeInHierarchy());
}

TEST_F(GameObjectTest, HierarchyOrderPathsAndSiblings) {
    GameObject* root = Tree();
    Transform& t = root->transform();
    ASSERT_EQ(t.childCount(), 2);
    EXPECT_EQ(t.GetChild(0)->name(), "a");
    // The path starts below the transform it is asked on, so the root's own name is left out.
    // Inactive objects are found this way as well, which a1 shows.
    Transform* a1 = t.Find("a/a1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(&a1->root(), &t);
    EXPECT_EQ(a1->parent()->name(), "a");
    EXPECT_EQ(t.Find("a/zz"), nullptr);
    EXPECT_EQ(a1->GetSiblingIndex(), 0);
    // Moving a1 from index 0 to the end shifts a2 down to 0, and moving it back to the front
    // restores the first order.
    a1->SetAsLastSibling();
    EXPECT_EQ(a1->GetSiblingIndex(), 1);
    EXPECT_EQ(a1->parent()->GetChild(0)->name(), "a2");
    a1->SetAsFirstSibling();
    EXPECT_EQ(a1->parent()->GetChild(1)->name(), "a2");
    EXPECT_TRUE(a1->IsChildOf(t));
    EXPECT_FALSE(t.IsChildOf(*a1));
}

TEST_F(GameObjectTest, ComponentLookupsInChildrenAndParents) {
    GameObject* root = Tree();
    // A plain lookup stays on the object itself, and the root has no marker of its own.
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->value, 1) << "hierarchy order";
    // The inactive a1 drops out, and its value 2 with it, unless inactive objects are asked for.
    EXPECT_EQ(Values(root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(Values(root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4}));
    GameObject* a = &root->transform().Find("a")->gameObject();
    EXPECT_EQ(a->GetComponentInChildren<Marker>()->value, 1) << "self first";
    GameObject* a1 = &root->transform().Find("a/a1")->gameObject();
    // The activity rule also covers the object the search starts from, so the result is null even
    // though the marker sits right there.
    EXPECT_EQ(a1->GetComponentInChildren<Marker>(), nullptr) << "an inactive object is skipped";
    EXPECT_EQ(a1->GetComponentInChildren<Marker>(true)->value, 2);
    GameObject* a2 = &root->transform().Find("a/a2")->gameObject();
    EXPECT_EQ(a2->GetComponentInParent<Other>(), nullptr);
    a->AddComponent<Other>();
    EXPECT_NE(a2->GetComponentInParent<Other>(), nullptr);
    // The search upward starts at the object itself, so it finds a2's own marker, 3, before the
    // parent's, 1.
    EXPECT_EQ(a2->GetComponent<Marker>()->GetComponentInParent<Marker>()->value, 3) << "nearest first";
    // The marker and the Other added above are behaviours; the transform is a component but not a
    // behaviour, so it is not counted.
    EXPECT_EQ(a->GetComponents<Behaviour>().size(), 2u);
}

// Up a chain of five objects, each with a Marker of its depth, with some links switched off: an object
// that is off in the hierarchy is passed over unless inactive ones are asked for.
TEST_F(GameObjectTest, ComponentInParentSkipsWhatIsOffInTheHierarchy) {
    struct Case {
        const char* name;
        std::vector<int> inactive;  ///< depths switched off (0 is the root)
        int found;                  ///< value found from the deepest object, -1 for none
        int foundIncludingInactive;
    };
    // Switching off a link also turns off everything below it. With depths 1 and 3 off, depth 2
    // keeps its own flag but lies under 1, so the search from depth 4 passes 4, 3, 2 and 1 and
    // finds 0. With the root off there is nothing left to find. Including inactive objects, the
    // search stops at its start, depth 4.
    const std::vector<Case> cases = {
        {"all active", {}, 4, 4},
        {"the object itself off", {4}, 3, 4},
        {"its parent off", {3}, 2, 4},
        {"two links off with an active one between", {1, 3}, 0, 4},
        {"the root off", {0}, -1, 4},
        {"root and the object off", {0, 4}, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> chain;
        for (int depth = 0; depth < 5; ++depth) {
            // The parent is read from the vector before the new link is added, so back() still
            // means the previous object. The first link has no parent and becomes the root.
            chain.push_back(GameObject::Create("link", depth == 0 ? nullptr : &chain.back()->transform()));
            chain.back()->AddComponent<Marker>()->value = depth;
        }
        for (int depth : c.inactive) chain[static_cast<std::size_t>(depth)]->SetActive(false);
        const Marker* found = chain.back()->GetComponentInParent<Marker>();
        EXPECT_EQ(found ? found->value : -1, c.found);
        const Marker* any = chain.back()->GetComponentInParent<Marker>(true);
        EXPECT_EQ(any ? any->value : -1, c.foundIncludingInactive);
        // Destroying the root takes the whole chain with it, so no links are left for the next
        // case.
        DestroyImmediate(chain.front());
    }
}

TEST_F(GameObjectTest, SceneSearchesFindActiveObjectsOnly) {
    GameObject* root = Tree();
    root->transform().Find("a/a2")->gameObject().SetTag("Stop");
    // The inactive a1 carries the tag too, yet the tag search counts two objects: a2 and far.
    root->transform().Find("a/a1")->gameObject().SetTag("Stop");
    GameObject::Create("far")->SetTag("Stop");
    EXPECT_EQ(GameObject::Find("a2"), &root->transform().Find("a/a2")->gameObject());
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
    // A plain name matches at any depth, while a path is followed from its root; both lead to the
    // same object.
    EXPECT_EQ(GameObject::Find("root/a/a2"), GameObject::Find("a2"));
    EXPECT_EQ(GameObject::FindWithTag("Stop")->name(), "a2");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Stop").size(), 2u);
    EXPECT_EQ(FindObjectOfType<Marker>()->value, 1);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 3u);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 4u);
    EXPECT_EQ(FindObjectOfType<Other>(), nullptr);
}

TEST_F(GameObjectTest, RefTestsFalseOnceTargetIsGoneAndNeverResolvesToALaterObject) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ref(o);
    Ref<Marker> part(o->AddComponent<Marker>());
    // A handle to a derived component converts to one for its base and still compares equal, since
    // both refer to the same component.
    Ref<Behaviour> base = part;
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref.get(), o);
    EXPECT_TRUE(base == part);
    // Destroying the object also ends its components, so the handles to the marker go dead
    // together with the one to the object.
    DestroyImmediate(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(part);
    EXPECT_EQ(base.get(), nullptr);
    // The freed slot is reused with a new generation: the old handle stays dead.
    GameObject* next = GameObject::Create("next");
    EXPECT_FALSE(ref);
    EXPECT_NE(ref.get(), next);
    EXPECT_FALSE(Ref<GameObject>());
    EXPECT_TRUE(Ref<GameObject>() == nullptr);
}

TEST_F(GameObjectTest, ObjectsGoToTheActiveSceneAndMoveWithTheirParent) {
    SceneManager::RegisterScene("GameObject.Extra", [](Scene&) { GameObject::Create("extraRoot"); });
    // An additive load keeps the current scene active, so objects created afterwards still go
    // there and not into the new scene.
    SceneManager::LoadScene("GameObject.Extra", LoadSceneMode::Additive);
    Step();
    Scene& active = SceneManager::GetActiveScene();
    GameObject* o = GameObject::Create("o");
    EXPECT_EQ(o->scene(), &active);
    Scene* extra = SceneManager::GetSceneByName("GameObject.Extra");
    ASSERT_NE(extra, nullptr);
    // A child belongs to its parent's scene, so this call moves the object across scenes. It is
    // not a root there, so the root count stays at 1.
    o->transform().SetParent(&GameObject::Find("extraRoot")->transform());
    EXPECT_EQ(o->scene(), extra);
    EXPECT_EQ(extra->rootCount(), 1);
    o->transform().SetParent(nullptr);
    EXPECT_EQ(extra->rootCount(), 2) << "unparented, it stays in its scene as a root";
}

}  // namespace

namespace {

// The derived class is tested before its base, because a SubMarker also passes the cast to Marker
// and would be reported as one.
std::vector<std::string> Kinds(const std::vector<Component*>& list) {
    std::vector<std::string> kinds;
    for (Component* c : list) {
        if (dynamic_cast<SubMarker*>(c)) kinds.push_back("sub");
        else if (dynamic_cast<Marker*>(c)) kinds.push_back("marker");
        else if (dynamic_cast<Other*>(c)) kinds.push_back("other");
        else if (dynamic_cast<Target*>(c)) kinds.push_back("target");
        else if (dynamic_cast<Transform*>(c)) kinds.push_back("transform");
    }
    return kinds;
}

template <class T>
std::vector<Component*> Found(const GameObject& object) {
    std::vector<Component*> list;
    // The cast works even when T is no component: for a Hittable it goes through the complete
    // object to its Component part. The result for any T can then be handed to Kinds.
    for (T* t : object.GetComponents<T>()) list.push_back(dynamic_cast<Component*>(t));
    return list;
}

}  // namespace

// Lookups of a base class find the derived components in the order they were added, and each answer
// stays right when the same classes are asked about again on other objects.
TEST_F(GameObjectTest, LookupsByBaseClassFindDerivedComponentsInOrder) {
    GameObject* mixed = GameObject::Create("mixed");
    // The derived marker is added first, so a lookup for Marker that skipped derived classes would
    // return 2 instead of 1.
    mixed->AddComponent<SubMarker>()->value = 1;
    mixed->AddComponent<Other>();
    mixed->AddComponent<Marker>()->value = 2;
    mixed->AddComponent<Target>();
    GameObject* plain = GameObject::Create("plain");
    plain->AddComponent<Marker>()->value = 3;
    // The same questions are put to both objects in both rounds, so an answer remembered for one
    // object would show up as wrong on the other, or in the second round.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Kinds(Found<Marker>(*mixed)), (std::vector<std::string>{"sub", "marker"}));
        EXPECT_EQ(Kinds(Found<Behaviour>(*mixed)), (std::vector<std::string>{"sub", "other", "marker", "target"}));
        // The transform comes first, since an object has it before anything is added.
        EXPECT_EQ(Kinds(Found<Component>(*mixed)),
                  (std::vector<std::string>{"transform", "sub", "other", "marker", "target"}));
        EXPECT_EQ(Kinds(Found<Hittable>(*mixed)), (std::vector<std::string>{"target"}));
        EXPECT_EQ(mixed->GetComponent<Marker>()->value, 1);
        EXPECT_EQ(plain->GetComponent<Marker>()->value, 3);
        EXPECT_EQ(plain->GetComponent<SubMarker>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Other>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Hittable>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Transform>(), &plain->transform());
    }
    // A clone's components answer the same lookups.
    GameObject* clone = Instantiate(*mixed);
    // The clone keeps the order of addition as well as the values and the derived types.
    EXPECT_EQ(Kinds(Found<Marker>(*clone)), (std::vector<std::string>{"sub", "marker"}));
    EXPECT_EQ(clone->GetComponent<SubMarker>()->value, 1);
    EXPECT_NE(clone->GetComponent<Hittable>(), nullptr);
    // The search through children starts with the object itself, so both lookups give the same
    // component.
    EXPECT_EQ(clone->GetComponentInChildren<Other>(), clone->GetComponent<Other>());
}

namespace {

// On destruction it writes what the siblings look like from inside the destroy pass.
class SiblingWatcher : public Behaviour {
public:
    // Static, so the lines of all watchers land in one sequence and remain after the watchers are
    // gone. A test must clear it before use.
    static inline std::vector<std::string> journal;
    /// Only destructions inside the test body are written (not the fixture's final teardown).
    static inline bool watching = false;
    // When set, this object is moved to the front of its siblings from inside the destroy pass.
    GameObject* moveFirst = nullptr;

    void OnDestroy() override {
        if (!watching) return;
        std::string line = name() + ":";
        // A child reports its siblings' names, then their number, the last one and its own index,
        // each read through a different call. A root has no parent to ask, so it reports the roots
        // of its scene.
        if (GameObject* parent = gameObject().parentObject()) {
            for (const auto& child : parent->children()) line += " " + child->name();
            const Transform& p = parent->transform();
            // The object is still in its parent's list during its own OnDestroy, so the count is
            // at least 1 and the index of the last child is valid.
            line += " |" + std::to_string(p.childCount()) + " last " + p.GetChild(p.childCount() - 1)->name();
            line += " at " + std::to_string(transform().GetSiblingIndex());
        } else {
            for (GameObject* root : gameObject().scene()->GetRootGameObjects()) line += " " + root->name();
            line += " |" + std::to_string(gameObject().scene()->rootCount());
        }
        journal.push_back(line);
        // Moved after the line is written, so the change first shows in the line of the next
        // object destroyed.
        if (moveFirst) moveFirst->transform().SetAsFirstSibling();
    }
};

// Reads the child list itself, against which the counts and indices of the transform are compared.
std::vector<std::string> ChildNames(const GameObject& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.children()) names.push_back(child->name());
    return names;
}

}  // namespace

// Siblings destroyed in one frame leave the others in order; during the pass the ones already gone
// are gone from every view of the list, and a reordering made from inside it lands as asked.
TEST_F(GameObjectTest, SiblingsDestroyedInOneFrameKeepTheOthersInOrder) {
    SiblingWatcher::journal.clear();
    SiblingWatcher::watching = true;
    const std::vector<std::string>& journal = SiblingWatcher::journal;
    GameObject* parent = GameObject::Create("parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 7; ++i) {
        kids.push_back(GameObject::Create("c" + std::to_string(i), &parent->transform()));
        kids.back()->AddComponent<SiblingWatcher>();
    }
    // Reorders the list while a removal is under way: c3 is the second of three to go, so c6 must
    // already see c5 in front.
    kids[3]->GetComponent<SiblingWatcher>()->moveFirst = kids[5];
    // The choice covers neighbours of survivors near the front and in the middle, as well as the
    // last child, c6, which has nothing after it.
    for (int i : {1, 3, 6}) Destroy(kids[static_cast<std::size_t>(i)]);
    Step();
    // c1 still sees all seven, itself at index 1. With c1 gone, c3 sees six and stands at 2. It
    // then moves c5 to the front, so c6 sees c5 c0 c2 c4 c6 and stands at 4 of five.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "c1: c0 c1 c2 c3 c4 c5 c6 |7 last c6 at 1",
                           "c3: c0 c2 c3 c4 c5 c6 |6 last c6 at 2",
                           "c6: c5 c0 c2 c4 c6 |5 last c6 at 4",
                       }));
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c5", "c0", "c2", "c4"}));
    // After the pass the size, the last element, the sibling index and the child at an index must
    // agree with the names: c5 c0 c2 c4 puts c4 at 3 and c0 at 1.
    EXPECT_EQ(parent->children().size(), 4u);
    EXPECT_EQ(parent->children().back()->name(), "c4");
    EXPECT_EQ(kids[4]->transform().GetSiblingIndex(), 3);
    EXPECT_EQ(parent->transform().GetChild(1)->name(), "c0");
    GameObject* late = GameObject::Create("late", &parent->transform());
    // Moving the new child from the end to index 1 shifts c0, c2 and c4 up by one, so c4 goes from
    // 3 to 4.
    late->transform().SetSiblingIndex(1);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c5", "late", "c0", "c2", "c4"}));
    // Switched off first, so neither the removal of c2 nor the fixture's teardown adds lines.
    SiblingWatcher::watching = false;
    // An immediate removal closes the gap at once, and c4 goes from index 4 back to 3.
    DestroyImmediate(kids[2]);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"c5", "late", "c0", "c4"}));
    EXPECT_EQ(kids[4]->transform().GetSiblingIndex(), 3);
}

// Unloading destroys the roots first to last; each sees the ones before it gone.
TEST_F(GameObjectTest, UnloadingASceneDestroysItsRootsInOrder) {
    SiblingWatcher::journal.clear();
    SiblingWatcher::watching = true;
    const std::vector<std::string>& journal = SiblingWatcher::journal;
    SceneManager::RegisterScene("Siblings.Full", [](Scene&) {
        for (int i = 0; i < 4; ++i) GameObject::Create("r" + std::to_string(i))->AddComponent<SiblingWatcher>();
        // The slash is part of the name, which makes the child's journal line easy to recognise.
        // The parent can be found by name while the scene is still being built.
        GameObject::Create("r1/child", &GameObject::Find("r1")->transform())->AddComponent<SiblingWatcher>();
    });
    SceneManager::RegisterScene("Siblings.Empty", [](Scene&) {});
    SceneManager::LoadScene("Siblings.Full");
    Step();
    // A load that is not additive replaces the scene, so this step destroys every object of the
    // first one.
    SceneManager::LoadScene("Siblings.Empty");
    Step();
    // The number of roots falls from 4 to 1 as they go. The child of r1 comes right after its
    // parent and before r2, and it still sees its parent, with itself as the single child at index
    // 0.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "r0: r0 r1 r2 r3 |4",
                           "r1: r1 r2 r3 |3",
                           "r1/child: r1/child |1 last r1/child at 0",
                           "r2: r2 r3 |2",
                           "r3: r3 |1",
                       }));
    EXPECT_EQ(GameObject::Find("r2"), nullptr);
    // Turned off so that later destructions, such as the teardown, write nothing.
    SiblingWatcher::watching = false;
}

namespace {

// What a walk of every loaded scene finds, object by object: the order FindObjectsOfType promises.
template <class T>
std::vector<T*> WalkLoadedScenes(bool includeInactive) {
    std::vector<T*> all;
    // Goes root by root and lists everything below one root before the next, so the order comes
    // from the hierarchy alone and not from when a component was added.
    for (GameObject* root : LoadedRootObjects()) {
        for (T* t : root->GetComponentsInChildren<T>(includeInactive)) all.push_back(t);
    }
    return all;
}

}  // namespace

// The scene searches answer in scene and hierarchy order however the objects came to be where they
// are: made late and moved forward, reparented, moved to the persistent scene, made inactive, removed.
TEST_F(GameObjectTest, SceneSearchesFollowSceneAndHierarchyOrder) {
    // Loaded first, yet its markers 100 and 101 must follow those of the active scene, because the
    // order of scenes counts and not the age of the objects.
    SceneManager::RegisterScene("Search.Extra", [](Scene&) {
        GameObject* holder = GameObject::Create("extra");
        holder->AddComponent<Marker>()->value = 100;
        GameObject::Create("extra child", &holder->transform())->AddComponent<SubMarker>()->value = 101;
    });
    SceneManager::LoadScene("Search.Extra", LoadSceneMode::Additive);
    Step();
    GameObject* root = Tree();
    GameObject* late = GameObject::Create("late");
    late->AddComponent<SubMarker>()->value = 5;
    late->AddComponent<Marker>()->value = 6;
    // Created after the tree but placed before it, so its markers 5 and 6 lead the result.
    late->transform().SetAsFirstSibling();
    GameObject* moved = GameObject::Create("moved");
    moved->AddComponent<Marker>()->value = 7;
    moved->transform().SetParent(&root->transform().Find("a")->transform());
    // First among the children of a, so 7 comes after a's own marker, 1, and before those of a1
    // and a2.
    moved->transform().SetSiblingIndex(0);
    // Added after all markers of the tree, but the root is visited before its children, so 8
    // precedes 1.
    root->AddComponent<Marker>()->value = 8;
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Target>();
    kept->AddComponent<Marker>()->value = 9;
    // Moves the object to the persistent scene, whose objects come last, so 9 ends the list.
    DontDestroyOnLoad(kept);
    GameObject* gone = GameObject::Create("gone", &root->transform());
    gone->AddComponent<Marker>()->value = 10;
    Destroy(gone);
    // The destroy request takes effect at the end of this frame; without the step, marker 10 would
    // still be found.
    Step();
    // Takes marker 4 out of the active search but leaves it in the one that includes inactive
    // objects.
    root->transform().Find("b")->gameObject().SetActive(false);

    for (const bool includeInactive : {false, true}) {
        SCOPED_TRACE(includeInactive ? "with inactive" : "active only");
        EXPECT_EQ(Values(FindObjectsOfType<Marker>(includeInactive)), Values(WalkLoadedScenes<Marker>(includeInactive)));
        // Covers a class that is not a component, which must be found in the same order as real
        // component classes.
        EXPECT_EQ(FindObjectsOfType<Hittable>(includeInactive), WalkLoadedScenes<Hittable>(includeInactive));
        EXPECT_EQ(FindObjectsOfType<Transform>(includeInactive), WalkLoadedScenes<Transform>(includeInactive));
        // The single search must give the first match in hierarchy order. The walk is not empty in
        // either mode, because the active late object holds a SubMarker.
        EXPECT_EQ(FindObjectOfType<SubMarker>(includeInactive), WalkLoadedScenes<SubMarker>(includeInactive).front());
    }
    // Traced through the scenes: 5 and 6 on late, 8 on root, 1 on a, 7 on moved, 3 on a2, then 100
    // and 101 in the extra scene and 9 on the kept object. The inactive a1 and b leave out 2 and
    // 4. Fixed numbers also catch a mistake that the walk and the search would share.
    EXPECT_EQ(Values(FindObjectsOfType<Marker>()), (std::vector<int>{5, 6, 8, 1, 7, 3, 100, 101, 9}));
    EXPECT_EQ(FindObjectOfType<Other>(), nullptr);
}
