// The graphics quality level the game selects, recorded and read back.
#pragma once

namespace engine {

/// The graphics quality level, recorded and read back.
class QualitySettings {
public:
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int GetQualityLevel();
    static void Reset();
};

}  // namespace engine
