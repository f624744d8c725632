/*
 * Checks an animator's parameter store: values are written and read back by name and type, and a
 * read that finds no value of the asked type gives false or zero instead of failing. A trigger
 * holds until it is reset. A clone takes over the plain speed field but none of the parameters.
 */
#include "engine/render/Animator.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

class AnimatorTest : public busgame::test::EngineFixture {
protected:
    Animator* animator = GameObject::Create("SideJobButton")->AddComponent<Animator>();
};

TEST_F(AnimatorTest, ParametersKeepTheirTypeAndUnknownOnesReadAsDefaults) {
    animator->SetBool("isShake", true);
    animator->SetInteger("state", 3);
    animator->SetFloat("speedMul", 0.5f);
    EXPECT_TRUE(animator->GetBool("isShake"));
    EXPECT_EQ(animator->GetInteger("state"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("speedMul"), 0.5f);

    EXPECT_FALSE(animator->GetBool("missing"));
    EXPECT_FALSE(animator->HasParameter("missing"));
    EXPECT_EQ(animator->GetInteger("isShake"), 0) << "read with another type";
    EXPECT_FLOAT_EQ(animator->GetFloat("state"), 0);

    animator->SetBool("isShake", false);
    EXPECT_FALSE(animator->GetBool("isShake"));
    // Both writes to isShake count, the true above and this false, which makes 2; the reads in
    // between add nothing.
    EXPECT_EQ(animator->SetCount("isShake"), 2);
}

TEST_F(AnimatorTest, TriggerStaysSetUntilReset) {
    animator->SetTrigger("getOn");
    EXPECT_TRUE(animator->GetTrigger("getOn"));
    EXPECT_FALSE(animator->GetTrigger("getOff"));
    animator->ResetTrigger("getOn");
    EXPECT_FALSE(animator->GetTrigger("getOn"));
    // The reset clears the value only; the parameter stays known by its name.
    EXPECT_TRUE(animator->HasParameter("getOn"));
}

TEST_F(AnimatorTest, CloneStartsWithoutParameters) {
    animator->SetBool("isShake", true);
    animator->speed = 2;
    auto* copy = Instantiate(animator->gameObject())->GetComponent<Animator>();
    EXPECT_FALSE(copy->HasParameter("isShake"));
    EXPECT_FLOAT_EQ(copy->speed, 2);
}

}  // namespace
