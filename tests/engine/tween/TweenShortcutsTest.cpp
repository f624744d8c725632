/*
 * Tests the DO... helpers that build tweens for transforms, rects, images and canvas groups. Each
 * helper reads and writes one property of its object, and the tests check after part of the
 * duration that the neighbouring properties are untouched. Linear easing is set where midpoints
 * are compared, so half the time means half the way. The last two tests cover lifetime: a tween
 * can outlive the object it drives, and then it must neither write nor call back.
 */
#include "engine/tween/TweenShortcuts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TweenShortcutsTest : public busgame::test::EngineFixture {
protected:
    std::vector<std::string> calls;
};

TEST_F(TweenShortcutsTest, MovesWorkInWorldOrLocalSpace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* panel = GameObject::Create("Panel", &parent->transform());
    // The target is in world space. The parent stands at x = 10, so the panel ends at local (0, 4,
    // 0) without moving sideways.
    DOMove(panel->transform(), {10, 4, 0}, 1.0f)->SetEase(Ease::Linear);
    engine().Frame(0.5f);
    ExpectNear(panel->transform().position(), {10, 2, 0});
    engine().Frame(0.5f);
    ExpectNear(panel->transform().localPosition(), {0, 4, 0});

    // The same kind of move in local space: halfway from x = 0 to 2 is 1, which is 11 in the
    // world.
    DOLocalMove(panel->transform(), {2, 4, 0}, 1.0f)->SetEase(Ease::Linear);
    engine().Frame(0.5f);
    ExpectNear(panel->transform().position(), {11, 4, 0});
}

TEST_F(TweenShortcutsTest, RotateZTakesTheShorterWayAndKeepsTheOtherAngles) {
    GameObject* arrow = GameObject::Create("Arrow");
    arrow->transform().SetEulerAngles({0, 30, 0});
    DORotateZ(arrow->transform(), -90.0f, 1.0f)->SetEase(Ease::Linear);
    engine().Frame(0.5f);
    // Compared through DeltaAngle because the same rotation can be read back as -45 or as 315
    // degrees.
    EXPECT_NEAR(Mathf::DeltaAngle(arrow->transform().eulerAngles().z, -45.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(arrow->transform().eulerAngles().y, 30.0f, 1e-3f);
    engine().Frame(0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(arrow->transform().eulerAngles().z, -90.0f), 0.0f, 1e-3f);

    // From 350 to 10 the turn goes up through 0, not down through 180.
    arrow->transform().SetEulerAngles({0, 0, 350});
    DORotateZ(arrow->transform(), 10.0f, 1.0f)->SetEase(Ease::Linear);
    engine().Frame(0.5f);
    // Halfway along the 20 degree turn is 360, the same angle as 0. Plain interpolation from 350
    // down to 10 would be at 180 here.
    EXPECT_NEAR(Mathf::DeltaAngle(arrow->transform().eulerAngles().z, 0.0f), 0.0f, 1e-3f);
}

TEST_F(TweenShortcutsTest, RectTransformPositionsAndSizes) {
    GameObject* object = GameObject::Create("Bubble");
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({20, 5});
    rect->SetSizeDelta({100, 40});
    DOAnchorPos(*rect, {0, 15}, 1.0f)->SetEase(Ease::Linear);
    DOSizeDelta(*rect, {100, 0}, 1.0f)->SetEase(Ease::Linear);
    engine().Frame(0.5f);
    EXPECT_NEAR(rect->anchoredPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().y, 10.0f, 1e-4f);
    EXPECT_NEAR(rect->sizeDelta().y, 20.0f, 1e-4f);
    EXPECT_EQ(rect->sizeDelta().x, 100.0f);

    // Lets the first two tweens finish, so that the old anchor tween no longer writes the position
    // while the next one is tested.
    engine().Frame(0.5f);
    DOAnchorPosX(*rect, 40.0f, 1.0f)->SetEase(Ease::Linear);
    // Set after the tween was made, so y = 99 survives only if the helper writes nothing but x.
    // Halfway from 0 to 40, x is 20.
    rect->SetAnchoredPosition({0, 99});
    engine().Frame(0.5f);
    EXPECT_NEAR(rect->anchoredPosition().x, 20.0f, 1e-4f);
    EXPECT_EQ(rect->anchoredPosition().y, 99.0f);
}

TEST_F(TweenShortcutsTest, FadesChangeOnlyTheAlpha) {
    GameObject* object = GameObject::Create("Overlay");
    auto* image = object->AddComponent<Image>();
    // The group sits on the same object as the image. Tweens are matched by component, so killing
    // the image's tweens must not reach this one.
    auto* group = object->AddComponent<CanvasGroup>();
    image->SetColor({0.5f, 0.5f, 0.5f, 0.0f});
    group->alpha = 1.0f;
    DOFade(*image, 1.0f, 1.0f)->SetEase(Ease::Linear);
    DOFade(*group, 0.0f, 1.0f)->SetEase(Ease::Linear);
    engine().Frame(0.25f);
    EXPECT_NEAR(image->color().a, 0.25f, 1e-5f);
    EXPECT_EQ(image->color().r, 0.5f);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-5f);

    DOColor(*image, Color{1, 0, 0, 1}, 0.5f)->SetEase(Ease::Linear);
    Tweens::Kill(image);  // both tweens of the image, not the group's
    engine().Frame(0.25f);
    EXPECT_NEAR(image->color().a, 0.25f, 1e-5f);
    // The group's fade has now had 0.5 of its 1 second, so it went on while the image stayed at
    // 0.25.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
}

TEST_F(TweenShortcutsTest, ATweenWhoseTargetIsDestroyedStopsSilently) {
    GameObject* object = GameObject::Create("Panel");
    auto* image = object->AddComponent<Image>();
    auto fade = DOFade(*image, 1.0f, 1.0f)
                    ->OnUpdate([this] { calls.push_back("update"); })
                    ->OnComplete([this] { calls.push_back("complete"); });
    engine().Frame(0.25f);
    // Destroy is deferred, so the fade may still update during the coming frame. That is why calls
    // is cleared after Step and not before it.
    Destroy(object);
    Step();  // the object goes at the end of this frame
    calls.clear();
    engine().Frame(1.0f);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_FALSE(fade->IsComplete());
    EXPECT_TRUE(calls.empty());
    fade->Kill(true);  // completing a tween whose target is gone touches nothing
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenShortcutsTest, KillTrueOnATargetWhoseObjectIsGoneTouchesNothing) {
    GameObject* object = GameObject::Create("Panel");
    auto* group = object->AddComponent<CanvasGroup>();
    auto fade = DOFade(*group, 0.0f, 1.0f)->OnComplete([this] { calls.push_back("complete"); });
    DestroyImmediate(object);
    // No frame runs between the destruction and this call, so Kill itself has to check the target
    // before it jumps to the end value.
    fade->Kill(true);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_TRUE(calls.empty());
    // A null target is accepted and counts as no tween killed.
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

}  // namespace
}  // namespace engine
