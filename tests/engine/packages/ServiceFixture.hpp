// Test fixture of the platform services: a fresh engine and a default service script before and after.
#pragma once

#include "engine/packages/ServiceScript.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {

class ServiceFixture : public EngineFixture {
protected:
    ServiceFixture() { engine::ServiceScript::ResetAll(); }
    ~ServiceFixture() override { engine::ServiceScript::ResetAll(); }

    engine::ServiceScript& script() { return engine::ServiceScript::Current(); }
};

}  // namespace busgame::test
