// Shaders as the game sees them: named programs that can be prepared ahead of first use.
#pragma once

namespace engine {

/// Nothing is drawn headless, so preparing shaders only records that it was asked for; the count lets
/// callers and tests see that a scene prepared its shaders exactly once.
class Shader {
public:
    /// Prepares every shader at once so that the first frames of a scene do not stall.
    static void WarmupAllShaders();
    /// How often `WarmupAllShaders` ran in this process; callers compare counts before and after.
    static int warmupCount();

private:
    static inline int warmups_ = 0;
};

}  // namespace engine
