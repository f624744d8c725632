/*
 * Exercises building objects from registered templates and cloning live ones. The fixture
 * registers a builder under "UI/Button"; a test looks it up with `LoadTemplate` and hands the
 * result to `Instantiate`, which runs the builder and then wakes the tree. `Button` copies its
 * fields in `Awake`, so the tests can tell whether they were filled in by then. Cloning starts
 * from such an instance after the test has altered it, to see which state travels to the copy.
 */
#include "engine/core/ObjectTemplate.hpp"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Resources.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Authored fields plus a reference into its own tree; records what it saw when it woke.
class Button : public Behaviour {
public:
    std::string label;
    int clicks = 0;
    Ref<GameObject> icon;
    Ref<GameObject> outside;
    std::string labelAtAwake;
    bool iconAtAwake = false;
    void Awake() override {
        labelAtAwake = label;
        iconAtAwake = static_cast<bool>(icon);
    }
};

class ObjectTemplateTest : public busgame::test::EngineFixture {
protected:
    ObjectTemplateTest() {
        // The fields are set after `AddComponent`, so `Awake` has to wait until the whole builder
        // has run. The icon is created first because the component's `Ref` needs an object to
        // point at.
        Resources::RegisterTemplate("UI/Button", [](GameObject& root) {
            GameObject* icon = GameObject::Create("Icon", &root.transform());
            auto* b = root.AddComponent<Button>();
            b->label = "OK";
            b->icon = icon;
            root.transform().SetLocalPosition({1, 2, 3});
        });
    }
};

TEST_F(ObjectTemplateTest, LoadTemplateFindsRegisteredPathsOnly) {
    EXPECT_NE(Resources::LoadTemplate("UI/Button"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("UI/Missing"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("UI/Button")->name(), "Button");
    EXPECT_EQ(Resources::TemplatePaths("UI/"), (std::vector<std::string>{"UI/Button"}));
}

TEST_F(ObjectTemplateTest, InstanceIsBuiltWithFieldsThenWokenUnderItsParent) {
    Transform& holder = GameObject::Create("holder")->transform();
    holder.SetLocalPosition({100, 0, 0});
    GameObject* button = Instantiate(Resources::LoadTemplate("UI/Button"), &holder);
    EXPECT_EQ(button->name(), "Button(Clone)");
    EXPECT_EQ(button->transform().parent(), &holder);
    EXPECT_EQ(button->transform().localPosition(), (Vector3{1, 2, 3})) << "the built pose is the local pose";
    auto* b = button->GetComponent<Button>();
    EXPECT_EQ(b->labelAtAwake, "OK") << "fields are set before Awake";
    EXPECT_TRUE(b->iconAtAwake);
    EXPECT_NE(button->transform().Find("Icon"), nullptr);

    // The holder sits at x = 100. Above, the built (1,2,3) was local, which puts the button at
    // (101,2,3) in the world; with `true` the world position stays (1,2,3) instead.
    GameObject* kept = Instantiate(*Resources::LoadTemplate("UI/Button"), &holder, true);
    EXPECT_EQ(kept->transform().position(), (Vector3{1, 2, 3})) << "worldPositionStays keeps the built pose in world";
}

TEST_F(ObjectTemplateTest, CloningALiveTreeCopiesFieldsAndRetargetsInnerRefs) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* source = Instantiate(Resources::LoadTemplate("UI/Button"));
    auto* original = source->GetComponent<Button>();
    original->clicks = 7;
    original->outside = outside;
    original->SetEnabled(false);
    source->SetTag("Template");
    // Switching the icon off also means that the lookup in the copy must find an inactive child.
    source->transform().Find("Icon")->gameObject().SetActive(false);

    GameObject* copy = Instantiate(*source, &outside->transform());
    auto* cloned = copy->GetComponent<Button>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, original);
    EXPECT_NE(cloned->GetInstanceID(), original->GetInstanceID());
    EXPECT_EQ(cloned->label, "OK");
    EXPECT_EQ(cloned->clicks, 7);
    EXPECT_FALSE(cloned->enabled());
    EXPECT_EQ(copy->tag(), "Template");
    // The source was itself an instance named "Button(Clone)", and cloning appends the suffix
    // again without stripping the old one.
    EXPECT_EQ(copy->name(), "Button(Clone)(Clone)");
    EXPECT_EQ(copy->transform().parent(), &outside->transform());
    GameObject* copiedIcon = &copy->transform().Find("Icon")->gameObject();
    EXPECT_FALSE(copiedIcon->activeSelf());
    EXPECT_EQ(cloned->icon.get(), copiedIcon) << "a Ref into the cloned tree points at the copy";
    EXPECT_EQ(cloned->outside.get(), outside) << "a Ref outside the tree is kept";
    EXPECT_EQ(cloned->labelAtAwake, "OK");

    // Passing a component yields its counterpart on a new object, so the caller needs no second
    // `GetComponent`.
    Button* viaComponent = Instantiate(*original);
    EXPECT_EQ(viaComponent->clicks, 7);
    EXPECT_NE(&viaComponent->gameObject(), source);
}

}  // namespace
