// The developer overlay's panels in the gameplay scene, with their buttons bound to its operations.
#pragma once

class TestingTool;

namespace engine {
class Transform;
}

/// Builds the overlay on a canvas of its own: the teleport panel (the gate dropdown, "Refresh Gates",
/// "Go To Gate"), the passenger panel ("Show Passengers", "Add Passengers", "Clear Passengers",
/// "Pay Fares" and the rows' container) and the time panel (the time field, "Change Time",
/// "GG Refresh", "HUD Float", "Empty Fuel", "Buildings", "Traffic").
class TestingToolOverlay {
public:
    static TestingTool& Build();

    /// Names of the overlay's objects, so that tools and tests find them.
    static constexpr const char* kCanvasName = "TestingTool";
    static constexpr const char* kRowCountName = "Count";
};
