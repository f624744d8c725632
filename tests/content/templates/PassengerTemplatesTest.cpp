/*
 * Checks that each passenger figure is built with the parts it needs to notice others and be
 * noticed, and that a bus offers what passengers need to board it. Figures are made from the
 * registered templates by model name. The bus is built under a test name and inspected for its
 * door and stair points, its passenger limit and its speed sampler.
 */
#include "content/templates/PassengerTemplates.hpp"

#include <gtest/gtest.h>

#include "content/templates/BusTemplates.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animator.hpp"
#include "game/bus/BusSpeedAnalyzer.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/route/PassengerAI.hpp"
#include "support/EngineFixture.hpp"

namespace {

class PassengerTemplatesTest : public busgame::test::EngineFixture {};

TEST_F(PassengerTemplatesTest, EveryFigureHasTheBodyOthersSeeAndTheVolumeThatSeesThem) {
    PassengerTemplates::Register();
    // Asserted, not expected, because front() on an empty list is undefined.
    ASSERT_FALSE(PassengerTemplates::ModelNames().empty());
    EXPECT_EQ(PassengerTemplates::ModelNames().front(), "psg_pljr1");
    for (const std::string& model : PassengerTemplates::ModelNames()) {
        SCOPED_TRACE(model);
        engine::GameObject* figure = engine::Instantiate(engine::Resources::LoadTemplate("Passenger/" + model));
        ASSERT_NE(figure, nullptr);
        EXPECT_NE(figure->GetComponent<PassengerAI>(), nullptr);
        EXPECT_NE(figure->GetComponent<engine::Animator>(), nullptr);
        ASSERT_NE(figure->GetComponent<engine::Rigidbody>(), nullptr);
        // A kinematic body is moved by code and not by forces, so a figure isn't pushed about by
        // collisions.
        EXPECT_TRUE(figure->GetComponent<engine::Rigidbody>()->isKinematic());
        // The trigger sphere on the root reports who comes near without blocking anyone.
        auto* notice = figure->GetComponent<engine::SphereCollider>();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isTrigger());
        auto* capsule = figure->GetComponentInChildren<engine::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->gameObject().tag(), "Passenger");
        // The capsule must sit on a child object: there it has its own tag, by which others
        // recognise a passenger, apart from the trigger on the root.
        EXPECT_NE(&capsule->gameObject(), figure);
    }
}

TEST_F(PassengerTemplatesTest, TheShippedBusHasDoorsStairsSeatsAndASpeedSampler) {
    engine::Resources::RegisterTemplate("Bus/TestPassengers",
                                        [](engine::GameObject& root) { BusTemplates::Build(root, "JB-001"); });
    engine::GameObject* bus = engine::Instantiate(engine::Resources::LoadTemplate("Bus/TestPassengers"));
    auto* effects = bus->GetComponent<ZORVEKVehicleVisualEffects>();
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(effects->frontDoorPoint && effects->frontStairPoint && effects->rearDoorPoint && effects->rearStairPoint);
    // Being children of the bus, the points move along with it, so a door is still found after the
    // bus has driven on.
    EXPECT_TRUE(effects->frontDoorPoint->transform().IsChildOf(bus->transform()));
    EXPECT_GT(effects->passengerCountLimit, 0);
    EXPECT_NE(bus->GetComponent<BusSpeedAnalyzer>(), nullptr);
}

}  // namespace
