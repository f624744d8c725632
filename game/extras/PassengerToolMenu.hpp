// One row of the developer overlay's passenger panel: a city pair and the number of riders to put on.
#pragma once

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class PassengerToolMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Text> sourceCity;
    engine::Ref<engine::Text> destinationCity;
    /// Takes a whole number of riders.
    engine::Ref<engine::InputField> passengerNumber;

    /// Writes the two city names into the row's texts.
    void SetData(const std::string& source, const std::string& destination);
};
