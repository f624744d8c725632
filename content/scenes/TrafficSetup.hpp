// The gameplay scene's traffic object: the traffic controller, its automater and the plate setter.
#pragma once

namespace engine {
class Transform;
}

class TrafficSetup {
public:
    /// Adds "Traffic" under the route scene controller's object, with every traffic vehicle template.
    static void Build(engine::Transform& parent);
};
